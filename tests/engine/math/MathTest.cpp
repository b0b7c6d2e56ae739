#include <gtest/gtest.h>

#include <glm/gtc/matrix_access.hpp>

#include "engine/math/Math.h"

namespace kv {
namespace {

::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance) {
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

// Two rotations are the same when they turn each axis the same way.
::testing::AssertionResult sameRotation(const Quat& a, const Quat& b, float tolerance) {
  for (const Vec3& axis : {kRight, kUp, kForward}) {
    if (auto result = near(a * axis, b * axis, tolerance); !result) return result;
  }
  return ::testing::AssertionSuccess();
}

struct Vec3Case {
  Vec3 euler;
  Vec3 right, up, forward;
};

// R = Ry * Rx * Rz; the axes are R applied to x, y and z. The mixed cases tell the order of
// composition apart.
TEST(RotationConventions, EulerAnglesGiveTheseAxes) {
  const Vec3Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  // faces +x
      {{0, -90, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {{0, 180, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {{90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitched to look down
      {{-90, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},  // rolled to the left
      {{90, 90, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
      {{0, 90, 90}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{90, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
  };
  for (const Vec3Case& c : cases) {
    const Quat q = eulerToQuat(c.euler);
    SCOPED_TRACE(::testing::Message()
                 << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
    EXPECT_TRUE(near(q * kRight, c.right, 1e-6f));
    EXPECT_TRUE(near(q * kUp, c.up, 1e-6f));
    EXPECT_TRUE(near(q * kForward, c.forward, 1e-6f));
  }
}

TEST(RotationConventions, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{-90, 0, 0}, {270, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{10, -20, 370}, {10, 340, 10}},
      {{30, 45, 60}, {30, 45, 60}},
      {{0, 720, -1}, {0, 0, 359}},
      {{-30, 200, 100}, {330, 200, 100}},
      // Past the pole the same rotation reads with x within +-90 and y, z turned half round.
      {{120, 0, 0}, {60, 180, 180}},
      // Looking straight down or up only y - z (or y + z) is defined; it all goes to y.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
  };
  for (const Case& c : cases) {
    const Vec3 read = quatToEuler(eulerToQuat(c.in));
    SCOPED_TRACE(::testing::Message() << "euler " << c.in.x << " " << c.in.y << " " << c.in.z);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(read[axis], 0.0f);
      EXPECT_LT(read[axis], 360.0f);
      // Compare on the circle: 359.9999 and 0 are the same angle.
      const float difference = std::remainder(read[axis] - c.out[axis], 360.0f);
      EXPECT_NEAR(difference, 0.0f, 2e-3f) << "axis " << axis << " read " << read[axis];
    }
  }
}

TEST(RotationConventions, EulerReadBackRoundTrips) {
  const Vec3 cases[] = {
      {10, 20, 30},    {-45, 170, -80},  {89, 0, 180},      {89.5f, 100, 45},
      {89.9f, 30, 60}, {89.99f, 30, 60}, {-89.9f, 10, 170}, {89.75f, 0, 180},
      {90, 45, 45},    {-90, 123, 77},   {180, 180, 180},   {359, 1, 358},
  };
  for (const Vec3& euler : cases) {
    const Quat q = eulerToQuat(euler);
    const Vec3 read = quatToEuler(q);
    EXPECT_TRUE(sameRotation(eulerToQuat(read), q, 2e-4f))
        << "euler " << euler.x << " " << euler.y << " " << euler.z << " read " << read.x << " "
        << read.y << " " << read.z;
  }
}

// Columns of a look rotation: x = normalize(up x f), y = f x x, z = f (normalised).
TEST(RotationConventions, LookRotationColumns) {
  struct Case {
    Vec3 forward, up;
    Vec3 x, y, z;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {{0, 0, 2}, {0, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // up need not be square to f
      {{0, -3, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{1, 0, 1},
       {0, 1, 0},
       {0.70710678f, 0, -0.70710678f},
       {0, 1, 0},
       {0.70710678f, 0, 0.70710678f}},
      {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // up along +x: rolled
  };
  for (const Case& c : cases) {
    const glm::mat3 m = glm::mat3_cast(lookRotation(c.forward, c.up));
    SCOPED_TRACE(::testing::Message()
                 << "forward " << c.forward.x << " " << c.forward.y << " " << c.forward.z);
    EXPECT_TRUE(near(m[0], c.x, 1e-5f));
    EXPECT_TRUE(near(m[1], c.y, 1e-5f));
    EXPECT_TRUE(near(m[2], c.z, 1e-5f));
  }
  EXPECT_TRUE(sameRotation(lookRotation({1, 0, 0}), eulerToQuat({0, 90, 0}), 1e-6f));
  EXPECT_TRUE(sameRotation(lookRotation({0, 0, 0}), kIdentityRotation, 0.0f));
  // Forward along up still gives an orthonormal basis facing forward.
  const glm::mat3 parallel = glm::mat3_cast(lookRotation({0, 2, 0}, {0, 1, 0}));
  EXPECT_TRUE(near(parallel[2], {0, 1, 0}, 1e-5f));
  EXPECT_NEAR(glm::dot(parallel[0], parallel[1]), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(parallel[0]), 1.0f, 1e-5f);
}

TEST(Interpolation, AnglesAndRotationsGoTheShortWayAndNeverOvershoot) {
  struct AngleCase {
    float from, to, t, expected;
  };
  const AngleCase angles[] = {
      {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 810, 1, 90}, {0, 90, 2, 90}, {0, 90, -1, 0},
  };
  for (const AngleCase& c : angles) {
    EXPECT_NEAR(lerpAngle(c.from, c.to, c.t), c.expected, 1e-4f) << c.from << " to " << c.to;
  }
  const Quat from = kIdentityRotation;
  const Quat to = eulerToQuat({0, 90, 0});
  EXPECT_NEAR(angleBetween(from, rotateTowards(from, to, 30.0f)), 30.0f, 0.05f);
  EXPECT_TRUE(sameRotation(rotateTowards(from, to, 120.0f), to, 1e-6f));
  EXPECT_TRUE(sameRotation(slerp(from, to, 0.5f), eulerToQuat({0, 45, 0}), 1e-5f));
  EXPECT_TRUE(sameRotation(slerp(from, -to, 0.5f), eulerToQuat({0, 45, 0}), 1e-5f));
  EXPECT_NEAR(angleBetween(from, to), 90.0f, 0.01f);
  EXPECT_EQ(moveTowards(1.0f, 5.0f, 1.5f), 2.5f);
  EXPECT_EQ(moveTowards(1.0f, 5.0f, 10.0f), 5.0f);
  EXPECT_EQ(moveTowards(Vec3(0.0f), Vec3(0, 0, 4), 1.0f), Vec3(0, 0, 1));
  EXPECT_EQ(lerp(2.0f, 4.0f, 1.5f), 4.0f);
}

}  // namespace
}  // namespace kv
