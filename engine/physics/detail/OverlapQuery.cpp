#include "engine/physics/detail/OverlapQuery.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsRecords.h"

namespace kv::physics {
namespace {

bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                   const btTransform& tb) {
  btGjkEpaSolver2::sResults result;
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (guess.fuzzyZero()) guess = btVector3(1, 0, 0);
  // Distance measures the shapes without their margins, which are part of their surface here.
  if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, result)) {
    return result.distance <= a.getMargin() + b.getMargin();
  }
  // The cores intersect, or GJK gave up on shapes that are just touching.
  return true;
}

}  // namespace

OverlapQuery::OverlapQuery() : sphere_(1.0f), box_(btVector3(1, 1, 1)) {
  // The box must be exactly as large as asked, so its margin (which sits inside) is kept at zero.
  box_.setMargin(0.0f);
  candidates_.reserve(64);
}

void OverlapQuery::setSphere(glm::vec3 center, float radius) {
  sphere_.setUnscaledRadius(std::max(radius, 0.0f));
  probe_ = &sphere_;
  probeTransform_ = btTransform(btQuaternion::getIdentity(), toBt(center));
}

void OverlapQuery::setBox(glm::vec3 center, glm::vec3 halfExtents, const glm::quat& rotation) {
  box_.setImplicitShapeDimensions(toBt(glm::max(halfExtents, glm::vec3(0.0f))));
  probe_ = &box_;
  probeTransform_ = btTransform(toBt(glm::normalize(rotation)), toBt(center));
}

bool OverlapQuery::process(const btBroadphaseProxy* proxy) {
  candidates_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return true;
}

void OverlapQuery::run(btBroadphaseInterface& broadphase, LayerBits mask,
                       std::vector<ColliderId>& out) {
  out.clear();
  candidates_.clear();
  btVector3 aabbMin;
  btVector3 aabbMax;
  probe_->getAabb(probeTransform_, aabbMin, aabbMax);
  broadphase.aabbTest(aabbMin, aabbMax, *this);
  for (const btCollisionObject* object : candidates_) {
    if (!inPlay(*object)) continue;
    for (const ColliderRecord* collider : collidersOf(*object)) {
      if ((mask & layerBit(collider->layer)) == 0) continue;
      if (convexOverlap(*probe_, probeTransform_, collider->geometry.shape(),
                        collider->worldTransform())) {
        out.push_back(collider->id);
      }
    }
  }
  std::sort(out.begin(), out.end());
}

}  // namespace kv::physics
