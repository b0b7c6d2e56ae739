#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

float wrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod can hand back 360 for tiny negative inputs after the addition.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quat eulerToQuat(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

Vec3 quatToEuler(const Quat& rotation) {
  // For R = Ry * Rx * Rz: m[2][1] (row 1, column 2) = -sin(x) and row 1 holds cos(x) times
  // (sin z, cos z); the y angle comes from the third column. Worked in double and with x from
  // atan2: near the poles cos(x) is tiny, and in float (or from asin) the y and z it scales
  // are lost, which turned read-backs of angles near 90 degrees by a good part of a degree.
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
  const double sinX = -m[2][1];
  const double cosX = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
  const double x = std::atan2(sinX, cosX);
  double y;
  double z;
  if (cosX > 1e-9) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0;
  }
  auto degrees = [](double radians) {
    return wrapDegrees(static_cast<float>(glm::degrees(radians)));
  };
  return {degrees(x), degrees(y), degrees(z)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  const float length = glm::length(forward);
  if (length < 1e-6f) return kIdentityRotation;
  const Vec3 f = forward / length;
  Vec3 x = glm::cross(up, f);
  if (glm::dot(x, x) < 1e-12f) {
    // Forward parallel to up: any perpendicular right axis will do; pick one that is stable.
    x = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
  }
  x = glm::normalize(x);
  const Vec3 y = glm::cross(f, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, f)));
}

float angleBetween(const Quat& a, const Quat& b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = angleBetween(from, to);
  if (angle <= 1e-4f) return to;
  return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat slerp(const Quat& from, const Quat& to, float t) {
  Quat target = to;
  if (glm::dot(from, to) < 0.0f) target = -to;
  return glm::normalize(glm::slerp(from, target, clamp01(t)));
}

float lerp(float from, float to, float t) {
  return from + (to - from) * clamp01(t);
}
Vec3 lerp(const Vec3& from, const Vec3& to, float t) {
  return from + (to - from) * clamp01(t);
}
Color lerp(const Color& from, const Color& to, float t) {
  return from + (to - from) * clamp01(t);
}

float lerpAngle(float from, float to, float t) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return from + delta * clamp01(t);
}

float clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDelta || distance < 1e-9f) return target;
  return current + delta / distance * maxDelta;
}

Mat4 composeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

bool Bounds::contains(const Vec3& point) const {
  const Vec3 lo = min();
  const Vec3 hi = max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
         point.z >= lo.z && point.z <= hi.z;
}

bool Bounds::intersects(const Bounds& other) const {
  const Vec3 d = glm::abs(center - other.center);
  const Vec3 e = extents + other.extents;
  return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

void Bounds::encapsulate(const Vec3& point) {
  *this = fromMinMax(glm::min(min(), point), glm::max(max(), point));
}

Bounds Bounds::transformed(const Mat4& matrix) const {
  // The half extents of the transformed box are |M| * extents (Arvo's method).
  const Vec3 c = Vec3(matrix * Vec4(center, 1.0f));
  Vec3 e{0.0f};
  for (int column = 0; column < 3; ++column) {
    e += glm::abs(Vec3(matrix[column])) * extents[column];
  }
  return {c, e};
}

Bounds Bounds::fromMinMax(const Vec3& min, const Vec3& max) {
  return {(min + max) * 0.5f, (max - min) * 0.5f};
}

}  // namespace kv
