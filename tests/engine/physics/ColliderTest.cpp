#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/LogCapture.h"

namespace kv {
namespace {

using test::ContactRecorder;
using test::PhysicsScene;
using Lines = std::vector<std::string>;

bool near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
  return glm::length(a - b) <= tolerance;
}

std::vector<Collider*> overlapping(Vec3 center, float radius) {
  std::vector<Collider*> found;
  Physics::overlapSphere(center, radius, found);
  return found;
}

// A crate resting on the floor, then the floor's collider taken out one way or another.
struct LeaveCase {
  const char* name;
  void (*takeOut)(SceneObject& floor);
};

class FloorLeavesTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(FloorLeavesTest, LeavesQueriesAtOnceAndEndsItsContactsWithOneExit) {
  PhysicsScene scene;
  SceneObject& floor = scene.floor();
  SceneObject& crate = scene.object("Crate", {0.0f, 0.5f, 0.0f});
  crate.addComponent<BoxCollider>();
  crate.addComponent<Rigidbody>();
  auto* ears = crate.addComponent<ContactRecorder>();
  scene.frames(5);
  ASSERT_EQ(overlapping({5.0f, -0.5f, 0.0f}, 0.1f),
            std::vector<Collider*>{floor.getComponent<BoxCollider>()});

  GetParam().takeOut(floor);
  EXPECT_TRUE(overlapping({5.0f, -0.5f, 0.0f}, 0.1f).empty());
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({{5.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, hit, 20.0f));
  ears->lines.clear();
  scene.frames(20);
  EXPECT_EQ(ears->lines, Lines{"exit Floor"});
  EXPECT_LT(crate.transform().position().y, 0.0f);  // nothing holds it up any more
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FloorLeavesTest,
    ::testing::Values(
        LeaveCase{"ColliderDisabled",
                  [](SceneObject& floor) { floor.getComponent<BoxCollider>()->setEnabled(false); }},
        LeaveCase{"ObjectDeactivated", [](SceneObject& floor) { floor.setActive(false); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Collider, FieldsChangedAtRunTimeReachTheWorldBeforeTheNextStep) {
  PhysicsScene scene;
  SceneObject& floor = scene.floor();
  auto* slab = floor.getComponent<BoxCollider>();
  SceneObject& crate = scene.object("Crate", {0.0f, 0.5f, 0.0f});
  auto* box = crate.addComponent<BoxCollider>();
  crate.addComponent<Rigidbody>();
  auto* ears = crate.addComponent<ContactRecorder>();
  scene.frames(3);

  // Three times as wide: found where it was not before, once a step has passed.
  EXPECT_TRUE(overlapping({1.4f, 0.5f, 0.0f}, 0.1f).empty());
  box->size = {3.0f, 1.0f, 1.0f};
  scene.frames(1);
  EXPECT_EQ(overlapping({1.4f, 0.5f, 0.0f}, 0.1f), std::vector<Collider*>{box});
  // (It rocks a little as it settles at its new width.)
  EXPECT_TRUE(near(box->bounds().size(), {3.0f, 1.0f, 1.0f}, 0.02f));

  // A bad size is reported once and the last good one stays.
  {
    test::LogCapture log;
    box->size = {-1.0f, 1.0f, 1.0f};
    scene.frames(3);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors().front().find("BoxCollider on \"Crate\""), std::string::npos);
    EXPECT_TRUE(near(box->bounds().size(), {3.0f, 1.0f, 1.0f}, 0.02f));
  }

  // The floor turned into a trigger: the crate's contact ends, a trigger contact begins, and
  // it falls through.
  ears->lines.clear();
  slab->isTrigger = true;
  scene.frames(2);
  EXPECT_EQ(ears->lines, (Lines{"exit Floor", "trigger enter Floor", "trigger stay Floor"}));
  scene.frames(20);
  EXPECT_LT(crate.transform().position().y, -1.0f);
}

TEST(Collider, ScaleLayerAndParentFollowTheObject) {
  PhysicsScene scene;
  SceneObject& block = scene.object("Block", {0.0f, 5.0f, 0.0f});
  auto* box = block.addComponent<BoxCollider>();
  box->center = {0.0f, 1.0f, 0.0f};
  scene.frames(1);
  EXPECT_TRUE(near(box->bounds().center, {0.0f, 6.0f, 0.0f}));

  // Scaled by two: twice as big, its centre twice as far from the object's origin.
  block.transform().setLocalScale(Vec3(2.0f));
  scene.frames(1);
  EXPECT_TRUE(near(box->bounds().center, {0.0f, 7.0f, 0.0f}));
  EXPECT_TRUE(near(box->bounds().size(), Vec3(2.0f)));

  // Moved to layer 8: a ray that only sees layer 8 now finds it.
  RaycastHit hit;
  const Ray down{{0.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
  EXPECT_FALSE(Physics::raycast(down, hit, 50.0f, LayerMask{1u << 8}));
  block.setLayer(8);
  scene.frames(1);
  EXPECT_TRUE(Physics::raycast(down, hit, 50.0f, LayerMask{1u << 8}));

  // Put under a falling body: it rides on it from then on, at its place relative to it.
  SceneObject& carrier = scene.object("Carrier", {10.0f, 5.0f, 0.0f});
  auto* body = carrier.addComponent<Rigidbody>();
  block.transform().setParent(&carrier.transform(), true);
  scene.frames(1);
  EXPECT_EQ(box->attachedRigidbody(), body);
  scene.frames(10);
  const Vec3 offset = block.transform().position() - carrier.transform().position();
  EXPECT_TRUE(near(offset, {-10.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(near(box->bounds().center, block.transform().transformPoint(box->center)));
  EXPECT_LT(carrier.transform().position().y, 5.0f);

  // Moved on the body: the body's shape follows.
  block.transform().setLocalPosition({-10.0f, 2.0f, 0.0f});
  scene.frames(1);
  EXPECT_TRUE(
      near(block.transform().position() - carrier.transform().position(), {-10.0f, 2.0f, 0.0f}));
  EXPECT_TRUE(near(box->bounds().center, block.transform().transformPoint(box->center)));
}

TEST(Collider, ShapesOfEachKindStandWhereTheirFieldsPutThem) {
  PhysicsScene scene;
  auto* sphere = scene.object("Sphere", {0.0f, 0.0f, 0.0f}).addComponent<SphereCollider>();
  sphere->radius = 2.0f;
  SceneObject& capsuleObject = scene.object("Capsule", {10.0f, 0.0f, 0.0f});
  auto* capsule = capsuleObject.addComponent<CapsuleCollider>();
  capsule->direction = 0;
  capsule->height = 4.0f;
  capsule->radius = 0.5f;
  auto* hull = scene.object("Hull", {20.0f, 0.0f, 0.0f}).addComponent<MeshCollider>();
  hull->points = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  {
    test::LogCapture log;
    scene.frames(1);
    EXPECT_TRUE(log.errors().empty());  // points set right after adding are no problem
  }
  EXPECT_TRUE(near(sphere->bounds().extents, Vec3(2.0f)));
  EXPECT_TRUE(near(capsule->bounds().extents, {2.0f, 0.5f, 0.5f}));
  // Hulls carry a margin.
  EXPECT_TRUE(near(hull->bounds().center, {20.0f, 1.0f, 0.5f}, 0.2f));
  EXPECT_TRUE(near(hull->bounds().extents, {1.0f, 1.0f, 0.5f}, 0.2f));

  // Turned to the y axis, the capsule stands up.
  capsule->direction = 1;
  scene.frames(1);
  EXPECT_TRUE(near(capsule->bounds().extents, {0.5f, 2.0f, 0.5f}));

  test::LogCapture log;
  scene.object("Empty").addComponent<MeshCollider>();
  scene.frames(3);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors().front().find("MeshCollider on \"Empty\""), std::string::npos);
}

}  // namespace
}  // namespace kv
