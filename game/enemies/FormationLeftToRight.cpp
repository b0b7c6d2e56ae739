/*
 * Sets the object at one end of its tilt and leaves the rocking to a tween.
 */
#include "game/enemies/FormationLeftToRight.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void FormationLeftToRight::describe(kv::FieldList& fields) {
  fields.KV_FIELD(maxTilt);
}

void FormationLeftToRight::awake() {
  transform().setEulerAngles({-maxTilt, 0.0f, 0.0f});
  // With maxTilt 3 the swing covers 6 degrees, from -3 to 3.
  kv::TweenSystem::current()
      .rotateLocal(object(), {maxTilt, 0.0f, 0.0f}, 4.0f)
      .ease(kv::Ease::InOutSine)
      .pingPong();
}

}  // namespace game
