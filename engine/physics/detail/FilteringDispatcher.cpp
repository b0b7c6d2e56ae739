#include "engine/physics/detail/FilteringDispatcher.h"

#include "engine/physics/detail/PhysicsRecords.h"

namespace kv::physics {

bool FilteringDispatcher::needsCollision(const btCollisionObject* body0,
                                         const btCollisionObject* body1) {
  // Solid objects that nothing but their owners move (kinematic bodies, colliders without a
  // body) neither push each other nor report touching.
  if (body0->isStaticOrKinematicObject() && body1->isStaticOrKinematicObject() &&
      body0->hasContactResponse() && body1->hasContactResponse()) {
    return false;
  }
  for (const ColliderRecord* a : collidersOf(*body0)) {
    for (const ColliderRecord* b : collidersOf(*body1)) {
      if (mayTouch(*a, *b)) return true;
    }
  }
  return false;
}

bool OwnerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                          btBroadphaseProxy* proxy1) const {
  const auto& object0 = *static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto& object1 = *static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  if (!inPlay(object0) || !inPlay(object1)) return false;
  return ownerOf(object0) != ownerOf(object1);  // also false when both are null
}

bool childShapesMayTouch(const btCollisionShape* shape0, const btCollisionShape* shape1) {
  const auto* a = static_cast<const ColliderRecord*>(shape0->getUserPointer());
  const auto* b = static_cast<const ColliderRecord*>(shape1->getUserPointer());
  return a == nullptr || b == nullptr || mayTouch(*a, *b);
}

}  // namespace kv::physics
