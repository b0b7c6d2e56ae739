#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class Weapon;

// Relays the fire command to every weapon mount of the ship.
class Spaceship : public kv::Behaviour {
  KV_BEHAVIOUR(Spaceship)
 public:
  std::vector<kv::Ref<Weapon>> weapons;

  void Fire();

 private:
  void awake() override;
};

}  // namespace game
