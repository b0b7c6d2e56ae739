#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace kv {
namespace {

using test::ContactRecorder;
using test::PhysicsScene;
using Lines = std::vector<std::string>;

TEST(ContactHooks, FallingCrateLandsRestsAndLeavesWithMatchingEventsOnBothSides) {
  PhysicsScene scene;
  SceneObject& floor = scene.floor();
  auto* floorEars = floor.addComponent<ContactRecorder>();
  SceneObject& crate = scene.object("Crate", {0.0f, 3.0f, 0.0f});
  auto* crateBox = crate.addComponent<BoxCollider>();
  auto* body = crate.addComponent<Rigidbody>();
  auto* crateEars = crate.addComponent<ContactRecorder>();

  scene.frames(100);
  // The body wrote its resting pose back to the transform.
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 0.05f);
  EXPECT_EQ(crateEars->collapsed(), (Lines{"enter Floor", "stay Floor ..."}));
  EXPECT_EQ(floorEars->collapsed(), (Lines{"enter Crate", "stay Crate ..."}));

  // Each side hears of the other, pushed the way it is pushed.
  const Collision& seenByCrate = crateEars->lastCollision;
  EXPECT_EQ(seenByCrate.collider, floor.getComponent<BoxCollider>());
  EXPECT_EQ(seenByCrate.rigidbody, nullptr);
  EXPECT_EQ(seenByCrate.object, &floor);
  EXPECT_NEAR(seenByCrate.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(seenByCrate.point.y, 0.0f, 0.02f);
  const Collision& seenByFloor = floorEars->lastCollision;
  EXPECT_EQ(seenByFloor.collider, crateBox);
  EXPECT_EQ(seenByFloor.rigidbody, body);
  EXPECT_EQ(seenByFloor.object, &crate);
  EXPECT_NEAR(seenByFloor.normal.y, -1.0f, 1e-3f);

  // Lifted away by setting the body's position: the transform follows at once, the contact ends.
  body->setPosition({0.0f, 5.0f, 0.0f});
  EXPECT_EQ(crate.transform().position(), Vec3(0.0f, 5.0f, 0.0f));
  crateEars->lines.clear();
  floorEars->lines.clear();
  scene.frames(2);
  EXPECT_EQ(crateEars->lines, Lines{"exit Floor"});
  EXPECT_EQ(floorEars->lines, Lines{"exit Crate"});
  EXPECT_EQ(crateEars->lastCollision.normal, Vec3(0.0f));
}

TEST(ContactHooks, TriggerTellsBothSidesOfTheOtherColliderWithoutSlowingTheBody) {
  PhysicsScene scene;
  SceneObject& zone = scene.object("Zone");
  auto* zoneBox = zone.addComponent<BoxCollider>();
  zoneBox->size = Vec3(2.0f);
  zoneBox->isTrigger = true;
  auto* zoneEars = zone.addComponent<ContactRecorder>();
  // Two balls dropped side by side, one through the zone and one past it.
  SceneObject& ball = scene.object("Ball", {0.0f, 3.0f, 0.0f});
  auto* ballCollider = ball.addComponent<SphereCollider>();
  auto* ballBody = ball.addComponent<Rigidbody>();
  auto* ballEars = ball.addComponent<ContactRecorder>();
  SceneObject& free = scene.object("Free", {10.0f, 3.0f, 0.0f});
  free.addComponent<SphereCollider>();
  auto* freeBody = free.addComponent<Rigidbody>();

  scene.frames(60);
  EXPECT_EQ(zoneEars->collapsed(),
            (Lines{"trigger enter Ball", "trigger stay Ball ...", "trigger exit Ball"}));
  EXPECT_EQ(ballEars->collapsed(),
            (Lines{"trigger enter Zone", "trigger stay Zone ...", "trigger exit Zone"}));
  EXPECT_EQ(zoneEars->lastTrigger, ballCollider);
  EXPECT_EQ(ballEars->lastTrigger, zoneBox);
  EXPECT_FLOAT_EQ(ballBody->velocity().y, freeBody->velocity().y);
}

TEST(ContactHooks, ReachTheBodysObjectWhenTheColliderIsOnAChild) {
  PhysicsScene scene;
  scene.floor();
  SceneObject& ship = scene.object("Ship", {0.0f, 2.0f, 0.0f});
  ship.addComponent<Rigidbody>();
  auto* shipEars = ship.addComponent<ContactRecorder>();
  SceneObject& keel = scene.object("Keel", {0.0f, -0.5f, 0.0f}, &ship);
  keel.addComponent<BoxCollider>()->size = {1.0f, 0.2f, 1.0f};
  auto* keelEars = keel.addComponent<ContactRecorder>();

  scene.frames(80);
  EXPECT_EQ(shipEars->collapsed(), (Lines{"enter Floor", "stay Floor ..."}));
  EXPECT_EQ(keelEars->collapsed(), (Lines{"enter Floor", "stay Floor ..."}));
  // The keel's underside (0.6 below the ship) rests on the floor.
  EXPECT_NEAR(ship.transform().position().y, 0.6f, 0.02f);
  EXPECT_NEAR(keel.transform().position().y, 0.1f, 0.02f);
}

// Destroys the other side's object when it hears of it.
class DestroyOnContact : public Behaviour {
  KV_BEHAVIOUR(DestroyOnContact)
  void onTriggerEnter(Collider& other) override { world().destroy(&other.object()); }
};

// Destroys itself (only this behaviour) on the first trigger it hears of, and says so.
class DestroySelfOnContact : public Behaviour {
  KV_BEHAVIOUR(DestroySelfOnContact)
 public:
  std::vector<std::string>* journal = nullptr;

 private:
  void onTriggerEnter(Collider& other) override {
    journal->push_back("gone after " + other.object().name().str());
    world().destroy(this);
  }
};

// A ball (id 3) sitting in two trigger targets (ids 1 and 2), all of it at rest; every
// listener writes to one journal.
struct ShotFixture : ::testing::Test {
  void SetUp() override {
    for (const char* name : {"First", "Second"}) {
      SceneObject& target = scene.object(name);
      target.addComponent<BoxCollider>()->isTrigger = true;
      target.addComponent<ContactRecorder>()->journal = &journal;
    }
    ball = &scene.object("Ball");
    ball->addComponent<SphereCollider>()->radius = 0.2f;
    ball->addComponent<Rigidbody>()->useGravity = false;
    ball->addComponent<ContactRecorder>()->journal = &journal;
  }
  PhysicsScene scene;
  Lines journal;
  SceneObject* ball = nullptr;
};

TEST_F(ShotFixture, ObjectDestroyedByAHookHearsNothingMoreAndIsNeverNamedAgain) {
  scene.world().find("First")->addComponent<DestroyOnContact>();
  const Ref<SceneObject> handle(ball);
  scene.frames(1);
  // The first target destroyed the ball: the ball's side of that event and the second target's
  // event about it were dropped.
  EXPECT_EQ(journal, Lines{"First: trigger enter Ball"});
  EXPECT_FALSE(handle);
  scene.frames(3);
  EXPECT_EQ(journal, Lines{"First: trigger enter Ball"});
}

TEST_F(ShotFixture, BehaviourDestroyedByItsOwnHookIsSkippedForTheRestOfTheDispatch) {
  auto* once = ball->addComponent<DestroySelfOnContact>();
  once->journal = &journal;
  const Ref<DestroySelfOnContact> handle(once);
  scene.frames(1);
  EXPECT_FALSE(handle);
  // Only the behaviour went; the ball and its other listeners carried on.
  EXPECT_EQ(journal,
            (Lines{"First: trigger enter Ball", "Ball: trigger enter First", "gone after First",
                   "Second: trigger enter Ball", "Ball: trigger enter Second"}));
}

TEST(ContactHooks, DestroyedObjectInContactLeavesWithoutAnExit) {
  PhysicsScene scene;
  auto* floorEars = scene.floor().addComponent<ContactRecorder>();
  SceneObject& crate = scene.object("Crate", {0.0f, 0.5f, 0.0f});
  crate.addComponent<BoxCollider>();
  crate.addComponent<Rigidbody>();
  scene.frames(5);
  ASSERT_EQ(floorEars->collapsed(), (Lines{"enter Crate", "stay Crate ..."}));
  floorEars->lines.clear();
  // Destroyed between frames: the next frame's step still sees it, but nobody hears of it.
  scene.world().destroy(&crate);
  scene.frames(4);
  EXPECT_TRUE(floorEars->lines.empty());
  std::vector<Collider*> found;
  Physics::overlapSphere({0.0f, 0.5f, 0.0f}, 0.1f, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace kv
