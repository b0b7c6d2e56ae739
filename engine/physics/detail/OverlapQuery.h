#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <vector>

#include "engine/physics/PhysicsTypes.h"

class btCollisionObject;

namespace kv::physics {

// Finds the colliders overlapping a sphere or a box. The probe shapes and the candidate list are
// kept and reused, so a query allocates nothing once its buffers have grown.
class OverlapQuery : public btBroadphaseAabbCallback {
 public:
  OverlapQuery();

  void setSphere(glm::vec3 center, float radius);
  void setBox(glm::vec3 center, glm::vec3 halfExtents, const glm::quat& rotation);

  // Writes the ids of the colliders on `mask` that overlap the probe to `out`, by ascending id.
  void run(btBroadphaseInterface& broadphase, LayerBits mask, std::vector<ColliderId>& out);

  bool process(const btBroadphaseProxy* proxy) override;

 private:
  btSphereShape sphere_;
  btBoxShape box_;
  const btConvexShape* probe_ = nullptr;
  btTransform probeTransform_;
  std::vector<const btCollisionObject*> candidates_;
};

}  // namespace kv::physics
