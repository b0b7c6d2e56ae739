/*
 * Poses are converted through the vector and quaternion overloads.
 */
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/physics/PhysicsTypes.h"

// Conversions between the engine's GLM values and Bullet's (both single precision).
namespace kv::physics {

inline btVector3 toBt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
// Bullet's constructor takes w last, GLM's takes it first.
inline btQuaternion toBt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform toBt(const Pose& pose) {
  return btTransform(toBt(pose.rotation), toBt(pose.position));
}
// Bullet keeps the rotation as a matrix, so the quaternion is recomputed and may return negated,
// which is the same rotation.
inline Pose toPose(const btTransform& t) {
  return {toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

}  // namespace kv::physics
