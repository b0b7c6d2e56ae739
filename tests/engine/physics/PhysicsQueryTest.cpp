#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestWorld.h"
#include "tests/support/LogCapture.h"

namespace kv {
namespace {

using test::PhysicsTestWorld;

// Along +x from the origin: a trigger at 1 (layer 3), boxes at 2 (layer 1), 4 (layer 2) and a
// disabled box at 3 (layer 1). Every box is one unit wide.
class RayCastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trigger = t.box({1.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 3, true);
    near = t.box({2.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 1);
    far = t.box({4.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 2);
    disabled = t.box({3.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 1);
    t.world.setColliderEnabled(disabled, false);
  }

  // Public so that the case tables can name them.
 public:
  PhysicsTestWorld t;
  ColliderId trigger, near, far, disabled;
};

TEST_F(RayCastTest, PicksTheNearestColliderAllowedByMaskDistanceAndTriggerChoice) {
  struct Case {
    const char* name;
    LayerBits mask;
    float maxDistance;
    bool hitTriggers;
    ColliderId RayCastTest::*expected;  // null: no hit
    float distance;
  };
  const Case cases[] = {
      {"nearest of all is the trigger", kAllLayers, 10.0f, true, &RayCastTest::trigger, 0.5f},
      {"triggers skipped", kAllLayers, 10.0f, false, &RayCastTest::near, 1.5f},
      {"mask passes over nearer layers", layerBit(2), 10.0f, true, &RayCastTest::far, 3.5f},
      {"disabled box is not hit", layerBit(1) | layerBit(2), 10.0f, true, &RayCastTest::near, 1.5f},
      {"too short to reach", layerBit(1), 1.4f, true, nullptr, 0.0f},
      {"reaches exactly far enough", layerBit(2), 3.6f, true, &RayCastTest::far, 3.5f},
      {"mask with no layers", 0u, 10.0f, true, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A long direction vector must not stretch the distance.
    const std::optional<RayHit> hit = t.world.rayCast({0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f},
                                                      c.maxDistance, c.mask, c.hitTriggers);
    if (c.expected == nullptr) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, this->*c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
  }
}

TEST_F(RayCastTest, DegenerateRaysHitNothing) {
  EXPECT_FALSE(t.world.rayCast({}, {0.0f, 0.0f, 0.0f}, 10.0f).has_value());
  EXPECT_FALSE(t.world.rayCast({}, {1.0f, 0.0f, 0.0f}, 0.0f).has_value());
  EXPECT_FALSE(t.world.rayCast({}, {1.0f, 0.0f, 0.0f}, -5.0f).has_value());
}

TEST_F(RayCastTest, SeesCollidersWhereTheyWereLastPut) {
  // Moved between steps: queries must not use the bounds of the old place.
  t.world.setColliderPose(far, {{0.0f, 5.0f, 0.0f}});
  const std::optional<RayHit> up = t.world.rayCast({}, {0.0f, 1.0f, 0.0f}, 10.0f, layerBit(2));
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(up->collider, far);
  EXPECT_NEAR(up->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(up->normal.y, -1.0f, 1e-3f);
}

TEST(RayCastOnBody, NamesTheChildColliderAndFiltersChildrenByLayer) {
  PhysicsTestWorld t;
  const BodyId body = t.body({0.0f, 0.0f, 0.0f}, false);
  const ColliderId left = t.world.createCollider(t.desc(ColliderShape::sphere({}, 0.5f), 1, false));
  const ColliderId right =
      t.world.createCollider(t.desc(ColliderShape::sphere({}, 0.5f), 2, false));
  t.world.attachCollider(left, body, {{-1.0f, 0.0f, 0.0f}});
  t.world.attachCollider(right, body, {{1.0f, 0.0f, 0.0f}});

  const std::optional<RayHit> any = t.world.rayCast({5.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(any.has_value());
  EXPECT_EQ(any->collider, right);
  EXPECT_NEAR(any->distance, 3.5f, 1e-3f);
  EXPECT_NEAR(any->normal.x, 1.0f, 1e-3f);

  // The ray passes through the right child, which is not on the mask.
  const std::optional<RayHit> masked =
      t.world.rayCast({5.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 10.0f, layerBit(1));
  ASSERT_TRUE(masked.has_value());
  EXPECT_EQ(masked->collider, left);
  EXPECT_NEAR(masked->distance, 5.5f, 1e-3f);

  // The body moved; its children went with it.
  t.world.setBodyPose(body, {{0.0f, 3.0f, 0.0f}});
  EXPECT_FALSE(t.world.rayCast({5.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 10.0f).has_value());
}

// Colliders made in an order unlike their places, so id order and spatial order differ.
class OverlapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    east = t.box({3.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 1);
    west = t.sphere({-3.0f, 0.0f, 0.0f}, 0.5f, 2);
    middleTrigger = t.box({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 1, true);
    hidden = t.box({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 1);
    t.world.setColliderEnabled(hidden, false);
    const BodyId body = t.body({0.0f, 3.0f, 0.0f}, false);
    onBody = t.bodyWith(body, ColliderShape::capsule({}, 0.5f, 2.0f, 0), 2);
  }

  // Public so that the case tables can name them.
 public:
  PhysicsTestWorld t;
  ColliderId east, west, middleTrigger, hidden, onBody;
  std::vector<ColliderId> found;
};

TEST_F(OverlapTest, SphereListsEnabledCollidersOnTheMaskByIdIncludingTriggers) {
  struct Case {
    const char* name;
    glm::vec3 center;
    float radius;
    LayerBits mask;
    std::vector<ColliderId OverlapTest::*> expected;
  };
  const std::vector<Case> cases = {
      {"everything in reach",
       {},
       10.0f,
       kAllLayers,
       {&OverlapTest::east, &OverlapTest::west, &OverlapTest::middleTrigger, &OverlapTest::onBody}},
      {"layer 2 only", {}, 10.0f, layerBit(2), {&OverlapTest::west, &OverlapTest::onBody}},
      {"reaching into the east box",
       {1.0f, 0.0f, 0.0f},
       1.55f,
       layerBit(1),
       {&OverlapTest::east, &OverlapTest::middleTrigger}},
      {"just short of the east box",
       {1.0f, 0.0f, 0.0f},
       1.45f,
       layerBit(1),
       {&OverlapTest::middleTrigger}},
      {"capsule end on the body", {1.4f, 3.0f, 0.0f}, 0.5f, kAllLayers, {&OverlapTest::onBody}},
      {"empty space", {0.0f, -5.0f, 0.0f}, 1.0f, kAllLayers, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.world.overlapSphere(c.center, c.radius, c.mask, found);
    std::vector<ColliderId> expected;
    for (auto member : c.expected) expected.push_back(this->*member);
    EXPECT_EQ(found, expected);
  }
}

TEST_F(OverlapTest, BoxHonoursItsRotation) {
  // A long thin box along x reaches the east box; turned upright it reaches the body above.
  const glm::vec3 half{3.0f, 0.1f, 0.1f};
  t.world.overlapBox({}, half, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), kAllLayers, found);
  EXPECT_EQ(found, (std::vector<ColliderId>{east, west, middleTrigger}));

  const glm::quat upright = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  t.world.overlapBox({}, half, upright, kAllLayers, found);
  EXPECT_EQ(found, (std::vector<ColliderId>{middleTrigger, onBody}));
}

TEST_F(OverlapTest, FollowsScaleAndDestruction) {
  // The west sphere (radius 0.5, two units away) is out of reach until it is scaled up.
  t.world.overlapSphere({-5.0f, 0.0f, 0.0f}, 1.0f, kAllLayers, found);
  EXPECT_TRUE(found.empty());
  t.world.setColliderScale(west, glm::vec3(3.0f, 1.0f, -1.0f));  // the largest axis counts
  t.world.overlapSphere({-5.0f, 0.0f, 0.0f}, 1.0f, kAllLayers, found);
  EXPECT_EQ(found, std::vector<ColliderId>{west});

  t.world.destroyCollider(west);
  t.world.overlapSphere({-5.0f, 0.0f, 0.0f}, 1.0f, kAllLayers, found);
  EXPECT_TRUE(found.empty());
  EXPECT_FALSE(t.world.rayCast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 2.5f).has_value());
}

TEST_F(OverlapTest, ScaledBoxKeepsItsCentreOffsetScaled) {
  // A box whose centre sits one unit above its object: scaling the object by 2 puts the box's
  // centre two units up and doubles its size.
  const ColliderId raised = t.world.createCollider(
      t.desc(ColliderShape::box({0.0f, 1.0f, 0.0f}, glm::vec3(1.0f)), 4, false),
      {{10.0f, 0.0f, 0.0f}});
  const auto findAt = [&](float y) {
    t.world.overlapSphere({10.0f, y, 0.0f}, 0.1f, layerBit(4), found);
    return found == std::vector<ColliderId>{raised};
  };
  EXPECT_TRUE(findAt(0.7f));
  EXPECT_FALSE(findAt(2.9f));
  t.world.setColliderScale(raised, glm::vec3(2.0f));
  EXPECT_FALSE(findAt(0.7f));
  EXPECT_TRUE(findAt(2.9f));
}

// Reshaping keeps the collider's id and rules, whether Bullet's shape is resized or replaced.
TEST(ColliderReshape, ResizesOrReplacesTheShapeKeepingIdAndIgnoredPairs) {
  PhysicsTestWorld t;
  const ColliderId ground = t.ground();
  const BodyId body = t.body({0.0f, 0.5f, 0.0f});
  const ColliderId crate = t.bodyWith(body, ColliderShape::box({}, glm::vec3(1.0f)));
  t.steps(3);
  glm::vec3 min;
  glm::vec3 max;
  t.world.colliderBounds(crate, min, max);
  EXPECT_NEAR(max.x, 0.5f, 1e-3f);

  // Wider in place: the pair goes on touching without ending.
  t.world.setColliderShape(crate, ColliderShape::box({}, {3.0f, 1.0f, 1.0f}));
  t.world.colliderBounds(crate, min, max);
  EXPECT_NEAR(min.x, -1.5f, 1e-3f);
  EXPECT_NEAR(max.x, 1.5f, 1e-3f);
  t.steps(1);
  EXPECT_EQ(t.events(), std::vector<std::string>{"stay 1-2"});

  // A hull replaces the box; the crate stays the same collider, still ignoring the ground.
  t.world.ignoreCollision(crate, ground);
  t.world.setColliderShape(
      crate,
      ColliderShape::convexHull(
          {{-2.0f, -0.5f, -0.5f}, {2.0f, -0.5f, -0.5f}, {0.0f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.0f}}));
  t.world.colliderBounds(crate, min, max);
  EXPECT_NEAR(max.x, 2.0f, 0.1f);  // hulls carry a margin
  EXPECT_TRUE(t.world.collisionIgnored(crate, ground));
  t.steps(30);
  EXPECT_LT(t.world.bodyPose(body).position.y, 0.0f);  // falls through the ignored ground

  test::LogCapture log;
  t.world.colliderBounds(crate, min, max);
  const glm::vec3 hullSize = max - min;
  t.world.setColliderShape(crate, ColliderShape::box({}, {-1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(log.errors().size(), 1u);
  t.world.colliderBounds(crate, min, max);
  EXPECT_EQ(max - min, hullSize);  // the hull stays
}

}  // namespace
}  // namespace kv
