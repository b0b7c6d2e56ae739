#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/physics/PhysicsTypes.h"

namespace kv::physics {

struct ColliderRecord;

// Bullet's ray callback for the nearest hit on a layer mask; one instance serves every ray.
class RayQuery : public btCollisionWorld::RayResultCallback {
 public:
  RayQuery();
  void reset(LayerBits mask, bool hitTriggers);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override;

  const ColliderRecord* hit() const { return hit_; }
  const btVector3& normal() const { return normal_; }

 private:
  bool accepts(const ColliderRecord& collider) const;

  LayerBits mask_ = kAllLayers;
  bool hitTriggers_ = true;
  const ColliderRecord* hit_ = nullptr;
  btVector3 normal_{0, 0, 0};
};

}  // namespace kv::physics
