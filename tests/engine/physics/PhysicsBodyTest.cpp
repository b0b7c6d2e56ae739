/*
 * Checks how the physics world moves bodies and keeps colliders in place on them. Each test builds
 * its own PhysicsTestWorld, adds bodies and shapes, changes them through the world's calls, runs
 * steps() where time matters, then reads back poses, velocities or overlap queries. Expected
 * numbers follow from test::kStep, which the frozen-axis test pins at 0.02 (speed 1 for 50 steps
 * covers 1 unit), and from a starting gravity of -15 along y. The one thing that outlives a test's
 * world is the log sink, which the last test swaps and puts back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace kv {
namespace {

using test::PhysicsTestWorld;

// Box sizes are full widths, so the pusher's front face starts at x = -1.5 and the ball's near
// side at -0.5. They meet after about 10 of the 30 steps, and the rest are spent pushing.
TEST(KinematicBody, MovingBoxPushesADynamicBodyAhead) {
  PhysicsTestWorld t;
  const BodyId pusher = t.body({-2.0f, 0.0f, 0.0f}, false, true);
  t.bodyWith(pusher, ColliderShape::box({}, glm::vec3(1.0f)));
  const BodyId ball = t.body({0.0f, 0.0f, 0.0f}, false);
  t.bodyWith(ball, ColliderShape::sphere({}, 0.5f));

  for (int i = 1; i <= 30; ++i) {
    // The target is given before each step because the step carries the body there. 0.1 per step
    // of 0.02 is a speed of 5, which contact passes on to the ball.
    t.world.moveKinematicBody(pusher, {{-2.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f}});
    t.steps(1);
  }
  // The box's front face is at x = 1.5; the ball must be beyond it, still moving on.
  EXPECT_NEAR(t.world.bodyPose(pusher).position.x, 1.0f, 1e-5f);
  // Face at 1.5 plus the ball's radius 0.5 puts its centre at 2.0 or beyond; 0.05 allows for
  // slight overlap in the solver.
  EXPECT_GE(t.world.bodyPose(ball).position.x, 1.5f + 0.5f - 0.05f);
  EXPECT_GT(t.world.bodyVelocity(ball).x, 0.0f);
}

TEST(KinematicBody, TransformDrivenColliderPushesADynamicBody) {
  PhysicsTestWorld t;
  // The wall is a collider with no body of its own. Placing it anew before each step must still
  // push the ball rather than pass through it.
  const ColliderId wall = t.box({-2.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  const BodyId ball = t.body({0.0f, 0.0f, 0.0f}, false);
  t.bodyWith(ball, ColliderShape::sphere({}, 0.5f));
  for (int i = 1; i <= 30; ++i) {
    t.world.setColliderPose(wall, {{-2.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f}});
    t.steps(1);
  }
  EXPECT_GT(t.world.bodyPose(ball).position.x, 1.5f);
}

TEST(KinematicBody, IsNotMovedByGravityOrContacts) {
  PhysicsTestWorld t;
  // Gravity is on for the platform, so staying put has to come from its being kinematic.
  const BodyId platform = t.body({0.0f, 0.0f, 0.0f}, true, true);
  t.bodyWith(platform, ColliderShape::box({}, {4.0f, 1.0f, 4.0f}));
  const BodyId crate = t.body({0.0f, 2.0f, 0.0f});
  t.bodyWith(crate, ColliderShape::box({}, glm::vec3(1.0f)));
  t.steps(100);
  EXPECT_EQ(t.world.bodyPose(platform).position, glm::vec3(0.0f));
  // The platform's top is at 0.5 and the crate's half height is 0.5, so it rests at 1.0. It falls
  // one unit to get there, which takes far less than the 100 steps (2 seconds).
  EXPECT_NEAR(t.world.bodyPose(crate).position.y, 1.0f, 0.03f);
}

// A free box is clipped near its top edge by a moving kinematic bar: the hit is off its centre.
struct OffCentreCase {
  // Used as the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  Axes frozen;
  bool expectTurn;
};

class OffCentreHitTest : public ::testing::TestWithParam<OffCentreCase> {};

TEST_P(OffCentreHitTest, FrozenRotationStaysFrozen) {
  PhysicsTestWorld t;
  const BodyId box = t.body({0.0f, 0.0f, 0.0f}, false);
  t.bodyWith(box, ColliderShape::box({}, glm::vec3(1.0f)));
  t.world.setBodyFrozenRotation(box, GetParam().frozen);
  // The bar spans y 0.3 to 0.5, level with the box's top edge at 0.5. Pushing along x above the
  // centre gives a turn about z only, since the bar is centred on z = 0. That is why freezing z
  // alone is enough to stop it.
  const BodyId bar = t.body({-2.0f, 0.4f, 0.0f}, false, true);
  t.bodyWith(bar, ColliderShape::box({}, {1.0f, 0.2f, 1.0f}));
  for (int i = 1; i <= 25; ++i) {
    t.world.moveKinematicBody(bar, {{-2.0f + 0.1f * static_cast<float>(i), 0.4f, 0.0f}});
    t.steps(1);
  }
  // angleBetween gives degrees, so the limits below are 5 degrees and a thousandth of a degree.
  const float turned = angleBetween(t.world.bodyPose(box).rotation, kIdentityRotation);
  EXPECT_GT(t.world.bodyPose(box).position.x, 0.1f);  // it was hit either way
  if (GetParam().expectTurn) {
    EXPECT_GT(turned, 5.0f);
  } else {
    EXPECT_LT(turned, 1e-3f);
    EXPECT_LT(glm::length(t.world.bodyAngularVelocity(box)), 1e-6f);
  }
}

INSTANTIATE_TEST_SUITE_P(Freezes, OffCentreHitTest,
                         ::testing::Values(OffCentreCase{"free", Axes::None, true},
                                           OffCentreCase{"all_frozen", Axes::All, false},
                                           OffCentreCase{"z_frozen", Axes::Z, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DynamicBody, UnfreezingRotationLetsItTurn) {
  PhysicsTestWorld t;
  const BodyId body = t.body({}, false);
  t.bodyWith(body, ColliderShape::box({}, glm::vec3(1.0f)));
  t.world.setBodyFrozenRotation(body, Axes::All);
  t.world.setBodyAngularVelocity(body, {0.0f, 3.0f, 0.0f});
  t.steps(5);
  EXPECT_LT(angleBetween(t.world.bodyPose(body).rotation, kIdentityRotation), 1e-3f);

  t.world.setBodyFrozenRotation(body, Axes::None);
  // Set again after unfreezing, so the expected angle does not depend on what the freeze did to
  // the first value. 3 rad/s over 5 steps of 0.02 is 0.3 rad, about 17.2 degrees.
  t.world.setBodyAngularVelocity(body, {0.0f, 3.0f, 0.0f});
  t.steps(5);
  EXPECT_NEAR(angleBetween(t.world.bodyPose(body).rotation, kIdentityRotation),
              glm::degrees(3.0f * 5 * test::kStep), 0.5f);
}

TEST(DynamicBody, FrozenPositionAxesIgnoreGravityAndSetVelocity) {
  PhysicsTestWorld t;
  const BodyId body = t.body({0.0f, 5.0f, 0.0f});
  t.bodyWith(body, ColliderShape::sphere({}, 0.5f));
  // Gravity is on and the velocity has a part along every axis, so both frozen axes are really
  // pulled or driven. They are compared exactly: a frozen axis may not drift at all, while x runs
  // free to 1.0.
  t.world.setBodyFrozenPosition(body, Axes::Y | Axes::Z);
  t.world.setBodyVelocity(body, {1.0f, 1.0f, 1.0f});
  t.steps(50);
  const glm::vec3 p = t.world.bodyPose(body).position;
  EXPECT_NEAR(p.x, 1.0f, 1e-4f);
  EXPECT_EQ(p.y, 5.0f);
  EXPECT_EQ(p.z, 0.0f);
}

TEST(DynamicBody, GravityCanBeSwitchedOffAndOn) {
  PhysicsTestWorld t;
  const BodyId body = t.body({0.0f, 10.0f, 0.0f}, false);
  t.bodyWith(body, ColliderShape::sphere({}, 0.5f));
  t.steps(50);
  EXPECT_EQ(t.world.bodyPose(body).position.y, 10.0f);

  t.world.setBodyUseGravity(body, true);
  t.steps(1);
  // One step of gravity from rest: -15 * 0.02 = -0.3.
  EXPECT_NEAR(t.world.bodyVelocity(body).y, -15.0f * test::kStep, 1e-5f);

  t.world.setBodyUseGravity(body, false);
  // Switching gravity off stops the acceleration but keeps the speed already gained.
  const float speed = t.world.bodyVelocity(body).y;
  t.steps(10);
  EXPECT_FLOAT_EQ(t.world.bodyVelocity(body).y, speed);

  // A change of world gravity reaches bodies that use it, and only those.
  t.world.setBodyUseGravity(body, true);
  // The body uses gravity again here, so a speed that holds for 10 steps shows that the new zero
  // gravity reached it.
  t.world.setGravity({0.0f, 0.0f, 0.0f});
  const float before = t.world.bodyVelocity(body).y;
  t.steps(10);
  EXPECT_FLOAT_EQ(t.world.bodyVelocity(body).y, before);
}

TEST(DynamicBody, VelocitySetAfterALongRestStillActs) {
  PhysicsTestWorld t;
  const BodyId body = t.body({}, false);
  t.bodyWith(body, ColliderShape::sphere({}, 0.5f));
  t.steps(300);  // long past the point where a sleeping body would have dozed off
  t.world.setBodyVelocity(body, {2.0f, 0.0f, 0.0f});
  t.steps(1);
  EXPECT_NEAR(t.world.bodyPose(body).position.x, 2.0f * test::kStep, 1e-5f);
}

TEST(DynamicBody, RotatesTowardsATargetByAtMostTheGivenAngle) {
  PhysicsTestWorld t;
  // The first body is still there when the second is made at the same spot. Neither has a
  // collider, so they cannot disturb each other.
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    const BodyId body = t.body({}, false, kinematic);
    const Quat target = eulerToQuat({0.0f, 90.0f, 0.0f});
    for (int i = 1; i <= 8; ++i) {
      // The turn shows in bodyPose at once, with no step in between, for both kinds of body. Eight
      // calls of 10 degrees reach 80.
      t.world.rotateBodyTowards(body, target, 10.0f);
      EXPECT_NEAR(angleBetween(t.world.bodyPose(body).rotation, kIdentityRotation),
                  10.0f * static_cast<float>(i), 1e-2f);
    }
    // The ninth call reaches 90 exactly; the tenth has nothing left to turn and must not
    // overshoot.
    t.world.rotateBodyTowards(body, target, 10.0f);
    t.world.rotateBodyTowards(body, target, 10.0f);
    EXPECT_LT(angleBetween(t.world.bodyPose(body).rotation, target), 1e-2f);
  }
}

TEST(Bodies, CollidersOutliveTheirBodyWhereItLeftThem) {
  PhysicsTestWorld t;
  const BodyId body = t.body({5.0f, 0.0f, 0.0f}, false);
  const ColliderId solid =
      t.world.createCollider(t.desc(ColliderShape::sphere({}, 0.5f), 0, false));
  const ColliderId sensor =
      t.world.createCollider(t.desc(ColliderShape::sphere({}, 0.5f), 0, true));
  // The pose given is relative to the body: (5, 0, 0) plus (1, 0, 0) puts the solid at (6, 0, 0),
  // and the sensor lands at (5, 1, 0).
  t.world.attachCollider(solid, body, {{1.0f, 0.0f, 0.0f}});
  t.world.attachCollider(sensor, body, {{0.0f, 1.0f, 0.0f}});
  EXPECT_EQ(t.world.colliderBody(solid), body);
  EXPECT_EQ(t.world.colliderPose(sensor).position, glm::vec3(5.0f, 1.0f, 0.0f));

  t.world.destroyBody(body);
  EXPECT_FALSE(t.world.contains(body));
  EXPECT_FALSE(t.world.colliderBody(solid));
  EXPECT_EQ(t.world.colliderPose(solid).position, glm::vec3(6.0f, 0.0f, 0.0f));
  std::vector<ColliderId> found;
  // Finding them by query shows that they are still in the world and not merely remembered by id.
  t.world.overlapSphere({6.0f, 0.0f, 0.0f}, 0.1f, kAllLayers, found);
  EXPECT_EQ(found, std::vector<ColliderId>{solid});
  // The same vector is passed again and must then hold the sensor alone, so overlapSphere replaces
  // its contents instead of adding to them.
  t.world.overlapSphere({5.0f, 1.0f, 0.0f}, 0.1f, kAllLayers, found);
  EXPECT_EQ(found, std::vector<ColliderId>{sensor});
}

TEST(Bodies, CollidersCanMoveBetweenBodiesAndBack) {
  PhysicsTestWorld t;
  const BodyId a = t.body({0.0f, 0.0f, 0.0f}, false);
  const BodyId b = t.body({10.0f, 0.0f, 0.0f}, false);
  const ColliderId c = t.world.createCollider(t.desc(ColliderShape::sphere({}, 0.5f), 0, false));
  std::vector<ColliderId> found;
  // No step is run in this test, so each attach, detach or pose change has to be visible to
  // queries straight away.
  const auto foundAt = [&](float x) {
    t.world.overlapSphere({x, 0.0f, 0.0f}, 0.1f, kAllLayers, found);
    return !found.empty();
  };
  t.world.attachCollider(c, a);
  EXPECT_TRUE(foundAt(0.0f));
  // Attaching to another body needs no detach first; the collider leaves the old place at once.
  t.world.attachCollider(c, b);
  EXPECT_FALSE(foundAt(0.0f));
  EXPECT_TRUE(foundAt(10.0f));
  // Attaching again to the same body replaces the local pose: 10 + 2 = 12.
  t.world.attachCollider(c, b, {{2.0f, 0.0f, 0.0f}});
  EXPECT_TRUE(foundAt(12.0f));
  t.world.detachCollider(c);
  // Were the collider still attached, it would now be at -10 + 2 = -8 and no longer at 12.
  t.world.setBodyPose(b, {{-10.0f, 0.0f, 0.0f}});
  EXPECT_TRUE(foundAt(12.0f));
}

TEST(Bodies, ObjectPoseStaysPutAsCollidersComeAndGo) {
  PhysicsTestWorld t;
  const Pose start{{0.0f, 5.0f, 0.0f}, eulerToQuat({0.0f, 90.0f, 0.0f})};
  BodyDesc desc;
  desc.pose = start;
  desc.kinematic = true;
  const BodyId body = t.world.createBody(desc);
  const auto expectPose = [&](const Pose& expected) {
    const Pose pose = t.world.bodyPose(body);
    EXPECT_NEAR(glm::length(pose.position - expected.position), 0.0f, 1e-4f);
    EXPECT_LT(angleBetween(pose.rotation, expected.rotation), 1e-2f);
  };
  std::vector<ColliderId> found;
  const auto foundAt = [&](glm::vec3 at) {
    t.world.overlapSphere(at, 0.05f, kAllLayers, found);
    return found;
  };

  // Centre (1, 0, 0) at local (0, 0, 2) is (1, 0, 2) on the body; turned 90 degrees about y it
  // lies at (2, 0, -1) from the body's origin.
  const ColliderId first =
      t.world.createCollider(t.desc(ColliderShape::sphere({1.0f, 0.0f, 0.0f}, 0.5f), 0, false));
  t.world.attachCollider(first, body, {{0.0f, 0.0f, 2.0f}});
  // The only shape lies well away from the body's origin. A pose that followed the shapes' centre
  // would read near (2, 5, -1) instead of the start.
  expectPose(start);
  EXPECT_EQ(foundAt({2.0f, 5.0f, -1.0f}), std::vector<ColliderId>{first});

  const ColliderId second =
      t.world.createCollider(t.desc(ColliderShape::sphere({}, 0.5f), 0, false));
  t.world.attachCollider(second, body, {{0.0f, 3.0f, 0.0f}});
  expectPose(start);
  EXPECT_EQ(foundAt({2.0f, 5.0f, -1.0f}), std::vector<ColliderId>{first});
  // Local (0, 3, 0) lies on the axis of the turn, so only the height changes: 5 + 3 = 8.
  EXPECT_EQ(foundAt({0.0f, 8.0f, 0.0f}), std::vector<ColliderId>{second});

  t.world.setColliderEnabled(second, false);
  expectPose(start);
  t.steps(10);
  expectPose(start);

  // The shape changes neither pushed the kinematic body nor gave it a speed; a move does.
  EXPECT_LT(glm::length(t.world.bodyVelocity(body)), 1e-4f);
  t.world.moveKinematicBody(body, {start.position + glm::vec3(0.1f, 0.0f, 0.0f), start.rotation});
  t.steps(1);
  // 0.1 covered in one step of 0.02 is a speed of 5. The collider goes along, from x = 2.0 to 2.1.
  EXPECT_NEAR(t.world.bodyVelocity(body).x, 0.1f / test::kStep, 1e-2f);
  EXPECT_EQ(foundAt({2.1f, 5.0f, -1.0f}), std::vector<ColliderId>{first});
}

TEST(BadInput, IsLoggedAndRefused) {
  std::vector<std::string> errors;
  // Keeps error lines only; other levels are dropped while this sink is in place. It writes into
  // the local vector, so it must not stay installed after the test returns.
  const log::Sink previous = log::setSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Error) errors.emplace_back(line);
  });
  PhysicsTestWorld t;
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    ColliderDesc desc;
  };
  // In desc the second argument is the layer. Every entry must give a false id and exactly one
  // error line, even the last hull, which is a single point and not a number as well.
  std::vector<Case> cases = {
      {"negative radius", t.desc(ColliderShape::sphere({}, -1.0f), 0, false)},
      {"negative box size", t.desc(ColliderShape::box({}, {1.0f, -1.0f, 1.0f}), 0, false)},
      {"capsule axis", t.desc(ColliderShape::capsule({}, 0.5f, 2.0f, 3), 0, false)},
      {"empty hull", t.desc(ColliderShape::convexHull({}), 0, false)},
      {"hull point", t.desc(ColliderShape::convexHull({{0.0f, nan, 0.0f}}), 0, false)},
      {"layer", t.desc(ColliderShape::sphere({}, 1.0f), 32, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    EXPECT_FALSE(t.world.createCollider(c.desc));
    EXPECT_EQ(errors.size(), 1u);
  }

  BodyDesc massless;
  massless.mass = 0.0f;
  EXPECT_FALSE(t.world.createBody(massless));

  // Drops whatever the refused body logged, so the three errors counted below belong to the three
  // calls that follow.
  errors.clear();
  // Every collider and body asked for above was refused, so id 999 names nothing. These calls
  // return no result, which leaves the log as the sign that they were turned down.
  t.world.setColliderPose(ColliderId{999}, {});
  t.world.setBodyVelocity(BodyId{999}, {});
  t.world.step(-1.0f);
  EXPECT_EQ(errors.size(), 3u);
  log::setSink(previous);
}

}  // namespace
}  // namespace kv
