/*
 * Moves the object along its forward axis and turns it round by its z position.
 */
#include "game/stage/TempSourceMover.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void TempSourceMover::describe(kv::FieldList& fields) {
  fields.KV_FIELD(speed).KV_FIELD(sign).KV_FIELD(lBound).KV_FIELD(uBound);
}

void TempSourceMover::update() {
  const float z = transform().position().z;
  // The sign is set, not negated, so a second frame beyond the bound does not turn the object
  // outwards again.
  if (z > uBound) sign = -1.0f;
  if (z < lBound) sign = 1.0f;
  transform().translate(transform().forward() * sign * speed * kv::Time::deltaTime());
}

}  // namespace game
