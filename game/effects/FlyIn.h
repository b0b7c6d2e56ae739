#pragma once

#include "engine/core/Behaviour.h"

namespace kv {
class Image;
}

namespace game {

// Makes an interface image arrive: it grows to full size from the size the scene gives it,
// shakes, fades in from transparent white and plays its sound.
class FlyIn : public kv::Behaviour {
  KV_BEHAVIOUR(FlyIn)
 public:
  kv::Ref<kv::Image> targetImage;

 private:
  void start() override;
};

}  // namespace game
