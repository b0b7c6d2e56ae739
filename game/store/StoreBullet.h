#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// On the bullet templates, before their other components. In a run the shot passes through the
// ship that fired it; in the store the copy loses what makes it fly, sound and expire, and
// stands still as an exhibit.
class StoreBullet : public kv::Behaviour {
  KV_BEHAVIOUR(StoreBullet)

 private:
  void awake() override;
  void start() override;
};

}  // namespace game
