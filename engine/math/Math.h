#pragma once

// The game's math vocabulary on top of GLM, with the rotation conventions every angle in
// the game data assumes:
//   - Euler angles (x, y, z) in degrees compose as R = Ry * Rx * Rz (z is applied first);
//   - an object's right, up and forward axes are R*(1,0,0), R*(0,1,0), R*(0,0,1);
//   - a look rotation (forward f, up u) has the columns x = normalize(u x f), y = f x x, z = f;
//   - Euler angles read back lie in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA colour; components usually in [0, 1].
using Color = glm::vec4;

namespace colors {
inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color clear{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace colors

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

inline constexpr Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees, R = Ry * Rx * Rz.
Quat eulerToQuat(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), such that eulerToQuat gives back the rotation.
Vec3 quatToEuler(const Quat& rotation);

// Rotation whose forward axis is `forward` and whose up axis lies in the plane of `forward`
// and `up`. A zero forward gives the identity; forward parallel to up picks a stable basis.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

// Rotates `from` towards `to` by at most `maxDegrees` (never overshoots).
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle in degrees between two rotations, in [0, 180].
float angleBetween(const Quat& a, const Quat& b);

// Spherical interpolation along the short arc, t clamped to [0, 1].
Quat slerp(const Quat& from, const Quat& to, float t);

// Interpolation with t clamped to [0, 1].
float lerp(float from, float to, float t);
Vec3 lerp(const Vec3& from, const Vec3& to, float t);
Color lerp(const Color& from, const Color& to, float t);
// Angle interpolation along the shortest way round, in degrees.
float lerpAngle(float from, float to, float t);

float clamp01(float value);
// Moves `current` towards `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);

// Translation * rotation * scale.
Mat4 composeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale);

// Axis-aligned box given by its centre and half extents.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool contains(const Vec3& point) const;
  bool intersects(const Bounds& other) const;
  // Grows the box to hold `point`.
  void encapsulate(const Vec3& point);
  // The world box of this local box under `matrix` (the box around its eight corners).
  Bounds transformed(const Mat4& matrix) const;

  static Bounds fromMinMax(const Vec3& min, const Vec3& max);
};

}  // namespace kv
