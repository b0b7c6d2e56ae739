#include "engine/physics/detail/PhysicsRecords.h"

#include "engine/physics/detail/BulletMath.h"

namespace kv::physics {

btTransform ColliderRecord::shapeTransform(const Pose& frame) const {
  return toBt(frame) * btTransform(btQuaternion::getIdentity(), geometry.centerOffset());
}

btTransform ColliderRecord::worldTransform() const {
  if (object) return object->getWorldTransform();
  if (!body->usesCompound()) return body->rigid->getWorldTransform();
  return body->rigid->getWorldTransform() * body->compound->getChildTransform(childIndex);
}

}  // namespace kv::physics
