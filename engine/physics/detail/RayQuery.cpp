/*
 * Keeps the nearest accepted collider along a ray. After reset() sets the rules, needsCollision()
 * drops whole objects in the broad phase, and addSingleResult() then checks the very collider that
 * was hit. Call reset() before each ray, because the last hit and its fraction otherwise carry
 * over.
 */
#include "engine/physics/detail/RayQuery.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/detail/PhysicsRecords.h"

namespace kv::physics {

RayQuery::RayQuery() {
  // The GJK cast gives exact normals on boxes and hulls; the default sub-simplex cast does not.
  m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

void RayQuery::reset(LayerBits mask, bool hitTriggers) {
  m_closestHitFraction = 1.0f;
  m_collisionObject = nullptr;
  mask_ = mask;
  hitTriggers_ = hitTriggers;
  hit_ = nullptr;
}

bool RayQuery::accepts(const ColliderRecord& collider) const {
  return (mask_ & layerBit(collider.layer)) != 0 && (hitTriggers_ || !collider.trigger);
}

bool RayQuery::needsCollision(btBroadphaseProxy* proxy) const {
  const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!inPlay(object)) return false;
  for (const ColliderRecord* collider : collidersOf(object)) {
    if (accepts(*collider)) return true;
  }
  return false;
}

btScalar RayQuery::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                   bool normalInWorldSpace) {
  const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
  // With no shape info the index is -1, which still finds a lone collider but gives null for a
  // compound body.
  const ColliderRecord* collider = colliderAt(*result.m_collisionObject, child);
  // A body's other children may still be on the mask; keep the ray's reach unchanged.
  if (collider == nullptr || !accepts(*collider)) return m_closestHitFraction;
  m_closestHitFraction = result.m_hitFraction;
  m_collisionObject = result.m_collisionObject;
  hit_ = collider;
  normal_ = normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() *
                                     result.m_hitNormalLocal;
  // Bullet clips the ray to the returned fraction, so after a hit at 0.4 only nearer ones are
  // reported.
  return result.m_hitFraction;
}

}  // namespace kv::physics
