#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace kv::physics {

// Runs the narrow phase for a pair of collision objects only while some pair of their colliders
// may touch (layer matrix, ignored pairs) and one of the two is a dynamic body or a trigger.
// Asked every step, so rule changes act at once.
class FilteringDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

// Keeps pairs out of the broad phase that can never touch: two colliders without a body,
// colliders of one and the same body, and parked objects.
class OwnerFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Bullet's filter for pairs of compound children, which it calls with shapes only.
bool childShapesMayTouch(const btCollisionShape* shape0, const btCollisionShape* shape1);

}  // namespace kv::physics
