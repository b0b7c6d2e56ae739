#include "game/stage/ShieldAnimate.h"

#include "engine/math/Math.h"
#include "engine/tween/Tweens.h"

namespace game {

void ShieldAnimate::describe(kv::FieldList& fields) {
  fields.KV_FIELD(rotateSpeed);
}

void ShieldAnimate::start() {
  // A turn by 360 degrees, restarted at each end, is one seamless spin.
  kv::TweenSystem::current()
      .rotateAround(object(), kv::kUp, 360.0f, rotateSpeed)
      .ease(kv::Ease::Linear)
      .repeat(-1);
}

}  // namespace game
