/*
 * Plays the stage's mechanical hazards (blast door, ceiling spikes, spike pit and lever) against a
 * running ship. Each hazard is built from JSON as a root with named children, and the tests reach
 * animators and colliders through those names. They set things off with standing shots, by moving
 * a trap onto the ship, or with scripted keys and touches, then step a few frames and read
 * animator states, colliders and flags. Several of the hazards work once per use, so the tests
 * also try them a second time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/stage/BlastDoorSwitch.h"
#include "game/stage/LeverLogic.h"
#include "game/stage/SpikesCeiling.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

// Two components without a comma before or after them; whoever splices this in adds the commas.
const std::string kBox = R"({ "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box" } ] } },
                            { "type": "MeshRenderer" })";

class MechanisedHazardsTest : public ShooterFixture {
 protected:
  void SetUp() override {
    ShooterFixture::SetUp();
    startRun();
    frames(2);
  }

  kv::SceneObject* place(const std::string& json, const kv::Vec3& at) {
    // The number keeps the paths apart, so the same JSON can be placed several times, as the lever
    // test does.
    return spawn("Hazards/H" + std::to_string(++made_), json, at);
  }

  // The parts are separate children: "BlastDoor" is what moves, "Doors" is the collider that
  // blocks the lane, and "Switch" sits one unit before the door in x. Opening therefore has two
  // effects to check, the animation and the collider.
  kv::SceneObject* blastDoor(const kv::Vec3& at) {
    return place(
        R"({ "name": "Door", "components": [ { "type": "BlastDoor" }, { "type": "AudioSource" } ],
      "children": [
        { "name": "BlastDoor", "components": [ )" +
            kBox + R"(, { "type": "Animator", "entry": "close", "states": [
            { "name": "close", "position": [ { "time": 0, "value": [0, 0, 0] } ] },
            { "name": "open", "position": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, -4, 0] } ] } ] } ] },
        { "name": "Doors", "tag": "Obstacle", "components": [ { "type": "BoxCollider", "size": [0.5, 4, 15] } ] },
        { "name": "Switch", "position": [-1, 0, 0], "components": [ { "type": "BlastDoorSwitch" } ] } ] })",
        at);
  }

  // A player shot standing still where it is put.
  kv::SceneObject* projectile(const kv::Vec3& at) {
    return place(R"({ "name": "Shot", "tag": "Projectile", "components": [
      { "type": "SphereCollider", "isTrigger": true, "radius": 0.2 } ] })",
                 at);
  }

  // The child must exist and carry an Animator; neither pointer is checked before it is used.
  static kv::Animator& animatorOf(kv::SceneObject& root, const char* child) {
    return *root.transform().find(child)->object().getComponent<kv::Animator>();
  }
  static kv::BoxCollider& doorsOf(kv::SceneObject& door) {
    return *door.transform().find("Doors")->object().getComponent<kv::BoxCollider>();
  }

  kv::Vec3 shipAt() { return ship().transform().position(); }
  kv::ScriptedInput& keys() { return scratch.engine().input().scripted(); }

 private:
  int made_ = 0;
};

TEST_F(MechanisedHazardsTest, ShotsAtTheSwitchOpenTheDoorOnceUntilItIsUsedAgain) {
  kv::SceneObject* door = blastDoor({10.0f, 0.0f, 0.0f});
  auto* lock = door->transform().find("Switch")->object().getComponent<BlastDoorSwitch>();
  frames(1);
  EXPECT_EQ(animatorOf(*door, "BlastDoor").currentState(), kv::Name("close"));
  // The door is at x = 10 and its switch at -1 from it, so the shots are put at x = 9. Three
  // arrive together to show that several hits still make one opening.
  for (float z : {-0.5f, 0.0f, 0.5f}) projectile({9.0f, 0.5f, z});
  frames(2);
  EXPECT_TRUE(lock->didHit);
  EXPECT_EQ(animatorOf(*door, "BlastDoor").currentState(), kv::Name("open"));
  EXPECT_FALSE(doorsOf(*door).enabled()) << "the lane is free";

  // Shots that come later change nothing while the door is open.
  doorsOf(*door).setEnabled(true);
  animatorOf(*door, "BlastDoor").play("close");
  projectile({9.0f, 0.5f, 1.0f});
  frames(2);
  EXPECT_TRUE(doorsOf(*door).enabled());
  EXPECT_EQ(animatorOf(*door, "BlastDoor").currentState(), kv::Name("close"));

  // Used again, the switch is armed again.
  door->setActive(false);
  door->setActive(true);
  // Checked before any frame has run, so the switch must be armed again by the switching off and
  // on itself.
  EXPECT_FALSE(lock->didHit);
  frames(2);
  EXPECT_FALSE(doorsOf(*door).enabled()) << "the shots still there open it at once";
}

TEST_F(MechanisedHazardsTest, ADoorGoneOffScreenIsPutAwayClosedButNotOneNeverSeen) {
  // At x = 100 from the start, this door is out of view for the whole test, while the other one is
  // seen at x = 10 before it is moved to the same place. Only their past differs.
  kv::SceneObject* unseen = blastDoor({100.0f, 0.0f, 0.0f});
  kv::SceneObject* door = blastDoor({10.0f, 0.0f, 0.0f});
  frames(1);
  // Opened by hand, so that the checks at the end show a real reset: a door put away open would be
  // open in its next use.
  animatorOf(*door, "BlastDoor").play("open");
  doorsOf(*door).setEnabled(false);
  door->transform().setPosition({100.0f, 0.0f, 0.0f});
  seconds(4.1f);
  EXPECT_TRUE(unseen->activeSelf()) << "a door still coming into view stays out";
  EXPECT_FALSE(door->activeSelf());
  EXPECT_TRUE(doorsOf(*door).enabled());
  EXPECT_EQ(animatorOf(*door, "BlastDoor").currentState(), kv::Name("close"));
}

TEST_F(MechanisedHazardsTest, CeilingSpikesDropOnceForTheShipAndForNothingElse) {
  kv::SceneObject* trap = place(R"({ "name": "Spikes", "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3] },
      { "type": "SpikesCeiling", "SpikesCeilingAnimator": "Blades" } ],
    "children": [ { "name": "Blades", "components": [ { "type": "Animator", "entry": "armed", "states": [
        { "name": "armed", "position": [ { "time": 0, "value": [0, 3, 0] } ] },
        { "name": "dropped", "position": [ { "time": 0, "value": [0, 1, 0] } ] } ],
      "transitions": [ { "from": "armed", "trigger": "Enable", "to": "dropped" } ] } ] } ] })",
                                {shipAt().x + 8.0f, 1.5f, 0.0f});
  // The rock stands in the middle of the trigger and has a body of its own, so the touch is real
  // and only what the rock is keeps the spikes up.
  kv::SceneObject* rock = place(R"({ "name": "Rock", "tag": "Enemy", "components": [
      { "type": "SphereCollider", "radius": 0.3 }, { "type": "Rigidbody", "useGravity": false } ] })",
                                {shipAt().x + 8.0f, 1.5f, 0.0f});
  auto* spikes = trap->getComponent<SpikesCeiling>();
  frames(3);
  // On stands for armed: it holds until the spikes fire and is false afterwards.
  EXPECT_TRUE(spikes->On) << "an enemy passing under sets nothing off";
  world().destroy(rock);

  // The trap is brought to the ship, which saves flying the 8 units between them.
  trap->transform().setPosition(shipAt());
  frames(3);
  EXPECT_FALSE(spikes->On);
  EXPECT_EQ(animatorOf(*trap, "Blades").currentState(), kv::Name("dropped"));
  seconds(10.1f);
  // Only the component is removed; the trap object itself is still there to be asked.
  EXPECT_EQ(trap->getComponent<SpikesCeiling>(), nullptr) << "gone 10 s after it fired";
}

TEST_F(MechanisedHazardsTest, TheSpikePitThrowsTheShipToItsRespawnPointUnderARedFade) {
  const kv::Vec3 ship = shipAt();
  kv::SceneObject* pit = place(R"({ "name": "Pit", "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] },
      { "type": "SpikesDeath", "FadeRed": "Fade", "Spawn": "Spawn" } ],
    "children": [
      { "name": "Spawn", "position": [2, 0.5, 3] },
      { "name": "Fade", "components": [ { "type": "Animator", "entry": "clear", "states": [
          { "name": "clear", "scale": [ { "time": 0, "value": [1, 1, 1] } ] },
          { "name": "fade", "scale": [ { "time": 0, "value": [2, 2, 2] } ] } ],
        "transitions": [ { "from": "any", "trigger": "Fade", "to": "fade" } ] } ] } ] })",
                               ship);
  // Stops in the first frame that finds the ship a unit or more away, so that its place is read
  // before further flight can carry it off. Five frames is the limit if nothing happens.
  for (int frame = 0; frame < 5 && glm::distance(shipAt(), ship) < 1.0f; ++frame) frames(1);
  // The pit is placed on the ship, so its spawn point at (2, 0.5, 3) lies 3 further in z and 2
  // further in x than the ship was.
  EXPECT_NEAR(shipAt().z, ship.z + 3.0f, 0.3f) << "put where the pit's spawn point is";
  EXPECT_NEAR(shipAt().x, ship.x + 2.0f, 0.3f);
  // The fade starts from a trigger, which the animator takes on its next step, so one more frame
  // is needed.
  frames(1);
  EXPECT_EQ(animatorOf(*pit, "Fade").currentState(), kv::Name("fade"));
}

TEST_F(MechanisedHazardsTest, TheLeverWorksOnceByKeyOrByATapOnItsPromptAndOnlyOnScreen) {
  // "LeverAnimator" is "." because the animator sits on the lever itself, while the statue and the
  // prompt are children found by name.
  const std::string lever = R"({ "name": "Lever", "components": [ )" + kBox + R"(,
      { "type": "SphereCollider", "isTrigger": true, "radius": 3 },
      { "type": "LeverLogic", "LeverAnimator": ".", "StatueAnimatorToEnable": "Statue", "PopUp": "Prompt" },
      { "type": "Animator", "entry": "up", "states": [ { "name": "up" }, { "name": "pulled" } ],
        "transitions": [ { "from": "up", "trigger": "ActivateLever", "to": "pulled" } ] } ],
    "children": [
      { "name": "Prompt", "position": [0, 1, 0], "components": [ )" +
                            kBox + R"( ] },
      { "name": "Statue", "components": [ { "type": "Animator", "entry": "asleep",
          "states": [ { "name": "asleep" }, { "name": "awake" } ],
          "transitions": [ { "from": "asleep", "trigger": "ActivateStatue", "to": "awake" } ] } ] } ] })";
  // The key is down for one frame and up for the next, so no press is left over for a later check.
  auto pressE = [this] {
    keys().pressKey(kv::Key::E);
    frames(1);
    keys().releaseKey(kv::Key::E);
    frames(1);
  };

  // Off screen, E does nothing.
  kv::SceneObject* far = place(lever, {200.0f, 0.0f, 0.0f});
  frames(2);
  pressE();
  EXPECT_FALSE(far->getComponent<LeverLogic>()->finish);

  // Near the ship its prompt shows; E uses it, and it never prompts again.
  kv::SceneObject* near = place(lever, shipAt() + kv::Vec3(1.0f, -1.5f, 0.0f));
  auto* logic = near->getComponent<LeverLogic>();
  frames(6);
  EXPECT_TRUE(logic->canActivate);
  EXPECT_TRUE(logic->promptShown());
  pressE();
  EXPECT_TRUE(logic->finish);
  EXPECT_FALSE(logic->promptShown());
  frames(1);  // the animators take their triggers on their next step
  EXPECT_EQ(animatorOf(*near, "Statue").currentState(), kv::Name("awake"));
  EXPECT_EQ(near->getComponent<kv::Animator>()->currentState(), kv::Name("pulled"));
  // Taken away and brought back, so that the ship enters the trigger anew. A used lever must
  // ignore that too.
  near->transform().setPosition({200.0f, 0.0f, 0.0f});
  frames(2);
  near->transform().setPosition(shipAt() + kv::Vec3(1.0f, -1.5f, 0.0f));
  frames(3);
  EXPECT_FALSE(logic->canActivate);
  EXPECT_FALSE(logic->promptShown());

  // On a touch screen the prompt is tapped.
  kv::SceneObject* tapped = place(lever, shipAt() + kv::Vec3(1.0f, -1.5f, 2.0f));
  frames(6);  // the prompt shows from the second physics step in the trigger
  ASSERT_TRUE(tapped->getComponent<LeverLogic>()->promptShown());
  // Touches are given in screen coordinates, so the prompt's place in the world is first projected
  // through the main camera.
  const kv::Vec3 prompt =
      kv::Camera::main()->worldToScreenPoint(tapped->transform().find("Prompt")->position());
  keys().touch(5, {prompt.x, prompt.y});
  frames(1);
  keys().lift(5);
  frames(1);
  EXPECT_TRUE(tapped->getComponent<LeverLogic>()->finish);
}

}  // namespace
}  // namespace game::test
