#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/LogCapture.h"

namespace kv {
namespace {

using test::PhysicsScene;

constexpr LayerMask kDragLayer{1u << 8};

// Seen from above: a crate on a body (layer 0) hovering over a blocker (layer 0) hovering over
// the drag plane (layer 8) that touches are read on.
struct RayScene : ::testing::Test {
  void SetUp() override {
    SceneObject& planeObject = scene.object("DragPlane");
    planeObject.setLayer(8);
    plane = planeObject.addComponent<BoxCollider>();
    plane->size = {40.0f, 0.1f, 40.0f};
    blocker = scene.object("Blocker", {0.0f, 2.0f, 0.0f}).addComponent<BoxCollider>();
    SceneObject& crateObject = scene.object("Crate", {0.0f, 4.0f, 0.0f});
    body = crateObject.addComponent<Rigidbody>();
    body->isKinematic = true;
    crate = scene.object("Lid", {0.0f, 0.5f, 0.0f}, &crateObject).addComponent<BoxCollider>();
  }
  PhysicsScene scene;
  BoxCollider* plane = nullptr;
  BoxCollider* blocker = nullptr;
  BoxCollider* crate = nullptr;
  Rigidbody* body = nullptr;
  const Ray down{{0.0f, 10.0f, 0.0f}, {0.0f, -2.0f, 0.0f}};  // any length of direction
};

TEST_F(RayScene, MaskPicksTheDragPlaneThroughWhatLiesAbove) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(down, hit, 100.0f, kDragLayer));
  EXPECT_EQ(hit.collider, plane);
  EXPECT_EQ(hit.transform, &plane->transform());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 9.95f, 1e-3f);
  EXPECT_NEAR(glm::length(hit.point - down.getPoint(hit.distance)), 0.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

  // Every layer: the body's collider is hit first; the hit names the body and its transform.
  ASSERT_TRUE(Physics::raycast(down, hit, 100.0f));
  EXPECT_EQ(hit.collider, crate);
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_EQ(hit.transform, &body->transform());
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

  // Out of reach, or nothing on the mask.
  EXPECT_FALSE(Physics::raycast(down, hit, 9.0f, kDragLayer));
  EXPECT_FALSE(Physics::raycast(down, hit, 100.0f, LayerMask{1u << 3}));
}

TEST_F(RayScene, OverlapsListCollidersInTheOrderTheyFirstWentLive) {
  std::vector<Collider*> found;
  found.reserve(8);
  const Collider* const* storage = found.data();
  Physics::overlapSphere({0.0f, 2.0f, 0.0f}, 3.0f, found);
  EXPECT_EQ(found, (std::vector<Collider*>{plane, blocker, crate}));
  // Disabled and enabled again, the blocker keeps its place in the order.
  blocker->setEnabled(false);
  blocker->setEnabled(true);
  Physics::overlapBox({0.0f, 2.0f, 0.0f}, {1.0f, 3.0f, 1.0f}, kIdentityRotation, found);
  EXPECT_EQ(found, (std::vector<Collider*>{plane, blocker, crate}));
  Physics::overlapBox({0.0f, 2.0f, 0.0f}, {1.0f, 3.0f, 1.0f}, kIdentityRotation, found, kDragLayer);
  EXPECT_EQ(found, std::vector<Collider*>{plane});
  EXPECT_EQ(found.data(), storage);  // the caller's buffer, reused
}

TEST_F(RayScene, LayersCanBeSeparated) {
  // A falling ball on layer 5 lands on the plane unless layers 5 and 8 are kept apart.
  EXPECT_FALSE(Physics::getIgnoreLayerCollision(5, 8));
  Physics::ignoreLayerCollision(5, 8);
  EXPECT_TRUE(Physics::getIgnoreLayerCollision(8, 5));
  SceneObject& ball = scene.object("Ball", {10.0f, 2.0f, 0.0f});
  ball.setLayer(5);
  ball.addComponent<SphereCollider>();
  ball.addComponent<Rigidbody>();
  scene.frames(40);
  EXPECT_LT(ball.transform().position().y, -1.0f);
  Physics::ignoreLayerCollision(5, 8, false);
  ball.getComponent<Rigidbody>()->setPosition({10.0f, 2.0f, 0.0f});
  scene.frames(60);
  EXPECT_NEAR(ball.transform().position().y, 0.55f, 0.02f);
}

TEST(Physics, GravityIsTheWorldsAndActsOnBodiesThatUseIt) {
  PhysicsScene scene;
  Physics::setGravity({2.0f, 0.0f, 0.0f});
  EXPECT_EQ(Physics::gravity(), Vec3(2.0f, 0.0f, 0.0f));
  SceneObject& drifting = scene.object("Drifting");
  drifting.addComponent<SphereCollider>();
  drifting.addComponent<Rigidbody>();
  SceneObject& floating = scene.object("Floating", {0.0f, 5.0f, 0.0f});
  floating.addComponent<SphereCollider>();
  floating.addComponent<Rigidbody>()->useGravity = false;
  scene.frames(50);
  EXPECT_NEAR(drifting.transform().position().x, 1.0f, 0.03f);  // x = g t^2 / 2 at 1 s
  EXPECT_EQ(floating.transform().position(), Vec3(0.0f, 5.0f, 0.0f));
}

}  // namespace
}  // namespace kv
