/*
 * Checks how a Rigidbody and its object's transform stay in step while either one is moved, and
 * how fields changed at run time reach the physics world. The tests build small scenes, change the
 * body, its transform or its fields between frames, and run whole physics steps. Kinematic
 * movement that pushes is set against teleporting that does not. Other tests cover bodies added
 * late, destroyed, deactivated or duplicated, and pairs of colliders told to ignore each other.
 * Log captures are created just before the action under test, so that they count only its errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/LogCapture.h"

namespace kv {
namespace {

using test::ContactRecorder;
using test::PhysicsScene;
using Lines = std::vector<std::string>;

// Carries its object from where it starts to `to` in `steps` fixed updates, through its
// transform or through its Rigidbody's movePosition.
class Slide : public Behaviour {
  KV_BEHAVIOUR(Slide)
 public:
  Vec3 to{0.0f};
  // At 0.02 s a step, 50 steps take 1 s, the same time the tween case is given.
  int steps = 50;
  bool byBody = false;

 private:
  // Taken at start, so the path begins wherever the object was placed before its first update.
  void start() override { from_ = transform().position(); }
  void fixedUpdate() override {
    // Stops moving the object once it has arrived. It also returns at once when steps is 0, before
    // the division below.
    if (done_ == steps) return;
    ++done_;
    // Works from the fixed start instead of adding up small moves, so rounding does not build up
    // and the last step has the fraction 50/50 = 1. From x = -2 to 2, step 25 gives x = 0.
    const Vec3 at = lerp(from_, to, static_cast<float>(done_) / static_cast<float>(steps));
    if (byBody) {
      // Asks the body to move; the branch below writes the transform and leaves the body to pick
      // the move up from there.
      getComponent<Rigidbody>()->movePosition(at);
    } else {
      transform().setPosition(at);
    }
  }
  Vec3 from_{0.0f};
  int done_ = 0;
};

// The three ways of moving a kinematic body that must push alike.
enum class Drive { Tween, Transform, MovePosition };

struct PushCase {
  const char* name;
  Drive drive;
};

class KinematicPushTest : public ::testing::TestWithParam<PushCase> {};

// The pusher's front face starts at x = -1.5 and the crate's near face is at -0.5, so contact
// comes after 1 of the 4 units of travel. When the front face stops at 2.5, a crate with half
// width 0.5 must have its centre at about 3.0; the check allows 0.05 less.
TEST_P(KinematicPushTest, KinematicBoxSweepsACrateAheadAndEndsWhereItWasSent) {
  PhysicsScene scene;
  scene.floor();
  SceneObject& crate = scene.object("Crate", {0.0f, 0.5f, 0.0f});
  crate.addComponent<BoxCollider>();
  crate.addComponent<Rigidbody>();
  SceneObject& pusher = scene.object("Pusher", {-2.0f, 0.5f, 0.0f});
  pusher.addComponent<BoxCollider>()->size = {1.0f, 1.0f, 2.0f};
  pusher.addComponent<Rigidbody>()->isKinematic = true;
  const Vec3 target{2.0f, 0.5f, 0.0f};
  switch (GetParam().drive) {
    case Drive::Tween:
      scene.engine().tweens().move(pusher, target, 1.0f);
      break;
    case Drive::Transform:
    case Drive::MovePosition: {
      auto* slide = pusher.addComponent<Slide>();
      slide->to = target;
      slide->byBody = GetParam().drive == Drive::MovePosition;
      break;
    }
  }
  // The travel takes 50 frames; the other 10 let things settle and show that the pusher stays at
  // its target.
  scene.frames(60);
  // The pusher's front face ends at x = 2.5; the crate went ahead of it.
  EXPECT_GT(crate.transform().position().x, 2.95f);
  EXPECT_NEAR(pusher.transform().position().x, target.x, 1e-4f);
  // The body must agree with the transform, whichever of the two was driven.
  EXPECT_NEAR(pusher.getComponent<Rigidbody>()->position().x, target.x, 1e-4f);
}

// The generator names each run after its case, so a failure shows which way of moving broke.
INSTANTIATE_TEST_SUITE_P(Drives, KinematicPushTest,
                         ::testing::Values(PushCase{"Tween", Drive::Tween},
                                           PushCase{"Transform", Drive::Transform},
                                           PushCase{"MovePosition", Drive::MovePosition}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Rigidbody, SettingItsPositionTeleportsWithoutPushingWhatLiesBetween) {
  PhysicsScene scene;
  scene.floor();
  SceneObject& crate = scene.object("Crate", {0.0f, 0.5f, 0.0f});
  crate.addComponent<BoxCollider>();
  crate.addComponent<Rigidbody>();
  SceneObject& pusher = scene.object("Pusher", {-2.0f, 0.5f, 0.0f});
  pusher.addComponent<BoxCollider>();
  auto* body = pusher.addComponent<Rigidbody>();
  body->isKinematic = true;
  // Lets the bodies enter the world and settle, so the jump starts from a running simulation.
  scene.frames(5);
  // The straight path from x = -2 to 2 runs through the crate at 0, so a swept move would push it.
  // At its new place the pusher spans 1.5 to 2.5, clear of the crate's face at 0.5.
  body->setPosition({2.0f, 0.5f, 0.0f});
  // Read before any frame runs: setPosition updates the transform at once.
  EXPECT_EQ(pusher.transform().position(), Vec3(2.0f, 0.5f, 0.0f));
  scene.frames(20);
  EXPECT_NEAR(crate.transform().position().x, 0.0f, 1e-3f);
  EXPECT_EQ(pusher.transform().position(), Vec3(2.0f, 0.5f, 0.0f));
}

// The game moves its ship by its transform every frame and clamps the body's position every
// physics step: reading the body before the step has taken the move must not undo it.
TEST(Rigidbody, AMoveOfTheObjectSurvivesReadingAndSettingTheBodyBeforeTheStep) {
  PhysicsScene scene;
  SceneObject& ship = scene.object("Ship", {0.0f, 2.0f, 0.0f});
  ship.addComponent<BoxCollider>();
  auto* body = ship.addComponent<Rigidbody>();
  body->useGravity = false;
  scene.frames(2);
  // Moves only the transform; no step runs before the body is read on the next line.
  ship.transform().setPosition({0.0f, 2.0f, 3.0f});
  EXPECT_EQ(body->position(), Vec3(0.0f, 2.0f, 3.0f));
  // The clamp cuts z from 3 to its upper limit of 2 and leaves x and y as they are.
  body->setPosition(
      glm::clamp(body->position(), Vec3(-10.0f, 2.0f, -6.0f), Vec3(10.0f, 2.0f, 2.0f)));
  scene.frames(3);
  // A z of 0 would mean the transform's move was undone, and 3 would mean the clamped position was
  // lost.
  EXPECT_NEAR(ship.transform().position().z, 2.0f, 1e-4f);
}

// The game's ship: colliders first, a body added at run time (gravity off, rotation frozen),
// moved by velocity through the drag plane that touches read, which it must ignore.
class DragPlaneTest : public ::testing::TestWithParam<bool> {};

// The hull spans y from -0.2 to 0.3 and the plane from -0.05 to 0.05, so they overlap from the
// start. Running with and without the ignored pairs shows that the ignoring, and not the layout,
// is what lets the ship pass.
TEST_P(DragPlaneTest, ShipAddsItsBodyAtRunTimeAndPassesThroughTheIgnoredPlane) {
  const bool ignore = GetParam();
  PhysicsScene scene;
  SceneObject& plane = scene.object("DragPlane");
  plane.setLayer(8);
  auto* planeBox = plane.addComponent<BoxCollider>();
  planeBox->size = {40.0f, 0.1f, 40.0f};
  SceneObject& ship = scene.object("Ship");
  auto* hull = ship.addComponent<MeshCollider>();
  hull->points = {
      {0.8f, 0.0f, 0.0f}, {-0.5f, 0.3f, 0.0f}, {-0.5f, -0.2f, 0.5f}, {-0.5f, -0.2f, -0.5f}};
  SceneObject& wing = scene.object("Wing", {0.0f, 0.0f, 0.8f}, &ship);
  auto* wingBox = wing.addComponent<BoxCollider>();
  wingBox->size = {0.4f, 0.05f, 0.6f};
  auto* ears = ship.addComponent<ContactRecorder>();
  // Puts the colliders into the world without a body first, so that adding one has to take over
  // colliders that are already live.
  scene.frames(2);

  auto* body = ship.addComponent<Rigidbody>();
  body->useGravity = false;
  body->freezeRotation(true);
  // Checked before the next frame: adding the body takes over the object's own collider and the
  // child's at once.
  EXPECT_EQ(hull->attachedRigidbody(), body);
  EXPECT_EQ(wingBox->attachedRigidbody(), body);
  if (ignore) {
    // Ignoring works on pairs of colliders, so hull and wing each need their own call.
    Physics::ignoreCollision(*hull, *planeBox);
    Physics::ignoreCollision(*wingBox, *planeBox);
  }
  body->setVelocity({1.0f, 0.0f, 0.0f});
  // 25 steps of 0.02 s at 1 unit per second carry the ship 0.5 along x.
  scene.frames(25);

  const Vec3 at = ship.transform().position();
  if (ignore) {
    EXPECT_NEAR(at.x, 0.5f, 0.01f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    EXPECT_TRUE(ears->lines.empty());
  } else {
    EXPECT_GT(std::abs(at.y), 0.01f);  // being shoved out of the plane
    ASSERT_FALSE(ears->lines.empty());
    EXPECT_EQ(ears->lines.front(), "enter DragPlane");
  }
  // Rotation is frozen, so even the shoves from the plane must not turn the ship.
  EXPECT_NEAR(angleBetween(ship.transform().rotation(), kIdentityRotation), 0.0f, 1e-3f);
  // The wing rides along at its place on the ship.
  EXPECT_NEAR(wing.transform().position().x - at.x, 0.0f, 1e-4f);
  // The wing's collider must follow as well as its transform; its centre stays 0.8 from the ship
  // on z.
  EXPECT_NEAR(wingBox->bounds().center.z - at.z, 0.8f, 1e-3f);

  // Touches still find the plane under the ship.
  RaycastHit hit;
  // Ignoring a pair stops contacts between the two but does not hide the plane from raycasts. The
  // mask lets through only layer 8, so the ship in between is not hit.
  ASSERT_TRUE(
      Physics::raycast({{at.x, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, hit, 20.0f, LayerMask{1u << 8}));
  EXPECT_EQ(hit.collider, planeBox);
}

// The game's scene wakes the ship's controller before the drag plane's collider has entered
// the world: the rule waits for it.
TEST(IgnoredBeforeLive, APairAskedForBeforeAColliderIsLiveHoldsOnceItIs) {
  PhysicsScene scene;
  SceneObject& plane = scene.object("DragPlane");
  // Deactivated before the collider is added, so the collider is not live when the pair is
  // ignored.
  plane.setActive(false);
  auto* planeBox = plane.addComponent<BoxCollider>();
  planeBox->size = {40.0f, 0.1f, 40.0f};
  SceneObject& ship = scene.object("Ship");
  auto* hull = ship.addComponent<BoxCollider>();
  auto* body = ship.addComponent<Rigidbody>();
  body->useGravity = false;
  auto* ears = ship.addComponent<ContactRecorder>();
  test::LogCapture log;
  // Called while one side is still outside the world; it must log no error and take effect once
  // the plane is activated.
  Physics::ignoreCollision(*hull, *planeBox);
  plane.setActive(true);
  scene.frames(10);
  EXPECT_TRUE(log.errors().empty());
  EXPECT_TRUE(ears->lines.empty());
  // The ship's box sits right in the plane, so without the rule it would be pushed out along y.
  EXPECT_NEAR(ship.transform().position().y, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(IgnoredOrNot, DragPlaneTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Ignored" : "NotIgnored"; });

TEST(Rigidbody, FieldsChangedWhileFallingReachTheWorldBeforeTheNextStep) {
  PhysicsScene scene;
  SceneObject& crate = scene.object("Crate", {0.0f, 10.0f, 0.0f});
  crate.addComponent<BoxCollider>();
  auto* body = crate.addComponent<Rigidbody>();
  scene.frames(10);
  // Height after 0.2 s of falling, the reference for the checks below.
  const float falling = crate.transform().position().y;
  EXPECT_LT(falling, 10.0f);

  body->isKinematic = true;
  scene.frames(10);
  // Exact equality: a kinematic body that nobody moves must not drift at all.
  EXPECT_EQ(crate.transform().position().y, falling);

  body->isKinematic = false;
  // The body is dynamic again with gravity on, so only the frozen axis holds it in place.
  body->constraints = RigidbodyConstraints::FreezePositionY;
  scene.frames(10);
  EXPECT_EQ(crate.transform().position().y, falling);

  body->constraints = RigidbodyConstraints::None;
  body->useGravity = false;
  body->setVelocity({0.0f, 2.0f, 0.0f});
  scene.frames(10);
  // With gravity off, 2 units per second over 10 steps of 0.02 s gives 0.4.
  EXPECT_NEAR(crate.transform().position().y, falling + 0.4f, 1e-3f);

  test::LogCapture log;
  body->mass = -1.0f;
  scene.frames(5);
  // Five steps with the same bad mass give one error, not one for each step.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors().front().find("Rigidbody on \"Crate\""), std::string::npos);
}

TEST(Rigidbody, ItsCollidersStayWhereItLeftThemWhenItIsDestroyed) {
  PhysicsScene scene;
  SceneObject& crate = scene.object("Crate", {0.0f, 10.0f, 0.0f});
  auto* box = crate.addComponent<BoxCollider>();
  auto* body = crate.addComponent<Rigidbody>();
  scene.frames(10);
  scene.world().destroy(body);
  // The next step still sees a body destroyed between frames, so the height to compare with is
  // read only after this frame.
  scene.frames(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  const float left = crate.transform().position().y;
  scene.frames(10);
  EXPECT_EQ(crate.transform().position().y, left);
  // The collider stays in the world without a body, at the place where the object stopped.
  EXPECT_NEAR(box->bounds().center.y, left, 1e-4f);
}

TEST(Rigidbody, DeactivatedObjectLeavesTheWorldAndComesBackWhereItsTransformIs) {
  PhysicsScene scene;
  SceneObject& crate = scene.object("Crate", {0.0f, 10.0f, 0.0f});
  crate.addComponent<BoxCollider>();
  auto* body = crate.addComponent<Rigidbody>();
  scene.frames(10);
  crate.setActive(false);
  // Deactivating takes the body out of the world at once, without waiting for a frame.
  EXPECT_FALSE(body->worldId());
  std::vector<Collider*> found;
  Physics::overlapSphere(crate.transform().position(), 0.1f, found);
  EXPECT_TRUE(found.empty());

  // Moved while out of the world, so the body must take its place from the transform when it
  // returns.
  crate.transform().setPosition({5.0f, 20.0f, 0.0f});
  crate.setActive(true);
  EXPECT_EQ(body->position(), Vec3(5.0f, 20.0f, 0.0f));
  // The speed gained in the earlier fall is not kept.
  EXPECT_EQ(body->velocity(), Vec3(0.0f));
  scene.frames(5);
  EXPECT_LT(crate.transform().position().y, 20.0f);
  EXPECT_EQ(crate.transform().position().x, 5.0f);
}

TEST(Rigidbody, ASecondBodyOnTheSameObjectIsRefused) {
  PhysicsScene scene;
  SceneObject& crate = scene.object("Crate", {0.0f, 10.0f, 0.0f});
  auto* box = crate.addComponent<BoxCollider>();
  auto* first = crate.addComponent<Rigidbody>();
  test::LogCapture log;
  // The component is still created and returned, but it gets no place in the world and the
  // colliders stay with the first body.
  auto* second = crate.addComponent<Rigidbody>();
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_FALSE(second->worldId());
  EXPECT_EQ(box->attachedRigidbody(), first);
  // The refused body must not stop the first one from falling.
  scene.frames(5);
  EXPECT_LT(crate.transform().position().y, 10.0f);
}

TEST(Rigidbody, RotateTowardsTurnsAKinematicBodyByAtMostTheAngleAndTheTransformFollows) {
  PhysicsScene scene;
  SceneObject& turret = scene.object("Turret");
  turret.addComponent<BoxCollider>();
  auto* body = turret.addComponent<Rigidbody>();
  body->isKinematic = true;
  const Quat target = eulerToQuat({0.0f, 90.0f, 0.0f});
  // The target is 90 degrees away and the call turns by at most 30, which leaves 60.
  body->rotateTowards(target, 30.0f);
  scene.frames(1);
  EXPECT_NEAR(angleBetween(turret.transform().rotation(), target), 60.0f, 1e-2f);
  // moveRotation has no angle limit, so one frame covers the remaining 60 degrees.
  body->moveRotation(target);
  scene.frames(1);
  EXPECT_NEAR(angleBetween(turret.transform().rotation(), target), 0.0f, 1e-2f);
}

}  // namespace
}  // namespace kv
