/*
 * Resets collider records for another use and works out where a collider's shape sits, reading its
 * world transform from whichever Bullet object carries the shape.
 */
#include "engine/physics/detail/PhysicsRecords.h"

#include "engine/physics/detail/BulletMath.h"

namespace kv::physics {

void ColliderRecord::reuse(ColliderId newId, const ColliderDesc& desc) {
  id = newId;
  key = desc.userKey;
  geometry.assign(desc.shape);
  trigger = desc.trigger;
  enabled = desc.enabled;
  layer = desc.layer;
  body = nullptr;
  pose = {};
  localPose = {};
  childIndex = -1;
  placed = false;
}

btTransform ColliderRecord::shapeTransform(const Pose& frame) const {
  return toBt(frame) * btTransform(btQuaternion::getIdentity(), geometry.centerOffset());
}

btTransform ColliderRecord::worldTransform() const {
  if (usesOwnObject()) return object->getWorldTransform();
  // A lone solid is the body's whole shape, so the rigid body already sits at its centre.
  if (!body->usesCompound()) return body->rigid->getWorldTransform();
  return body->rigid->getWorldTransform() * body->compound->getChildTransform(childIndex);
}

}  // namespace kv::physics
