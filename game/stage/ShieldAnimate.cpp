#include "game/stage/ShieldAnimate.h"

#include "engine/math/Math.h"
#include "engine/tween/Tweens.h"

namespace game {

void ShieldAnimate::start() {
  // A turn that takes no time is no spin at all.
  if (rotateSpeed <= 0.0f) return;
  kv::TweenSystem::current().rotateAround(object(), kv::kUp, 360.0f, rotateSpeed).repeat(-1);
}

}  // namespace game
