/*
 * Checks that physics components written as JSON load with their fields intact and that copies of
 * a template simulate independently. The fixture writes two JSON files into the scratch folder
 * before each test, and a test then loads one by its name through the engine's resources. One test
 * reads the components straight off the template, which is not in the world. The other
 * instantiates copies, runs physics frames, and looks at resting heights, body and collider ids,
 * and the lines the contact recorder kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace kv {
namespace {

using test::ContactRecorder;
using test::PhysicsScene;
using Lines = std::vector<std::string>;

// A crate with a sensor on a child, its body frozen against turning; and a rack of every
// collider kind with every field set.
constexpr const char* kCrate = R"({
  "name": "Crate",
  "components": [
    { "type": "BoxCollider", "size": [1, 1, 1] },
    { "type": "Rigidbody", "mass": 2.5, "constraints": ["FreezeRotation", "FreezePositionZ"] },
    { "type": "ContactRecorder" }
  ],
  "children": [
    { "name": "Sensor", "position": [0, 1, 0],
      "components": [ { "type": "SphereCollider", "isTrigger": true, "radius": 0.3 } ] }
  ]
})";

// The box size differs on each axis, so a loader that swapped or repeated an axis would be caught.
constexpr const char* kRack = R"({
  "name": "Rack", "layer": 4,
  "components": [
    { "type": "BoxCollider", "center": [0, 1, 0], "size": [2, 3, 4], "isTrigger": true },
    { "type": "SphereCollider", "center": [1, 0, 0], "radius": 0.25 },
    { "type": "CapsuleCollider", "center": [0, 0, 1], "radius": 0.2, "height": 1.5,
      "direction": 2 },
    { "type": "MeshCollider", "convex": true, "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]] },
    { "type": "Rigidbody", "mass": 3, "useGravity": false, "isKinematic": true,
      "constraints": ["FreezeAll"] }
  ]
})";

// GoogleTest builds a new fixture for each test, so templates loaded in one test do not carry over
// to the next.
struct TemplateScene : ::testing::Test {
  void SetUp() override {
    scene.scratch.write("Crate.json", kCrate);
    scene.scratch.write("Rack.json", kRack);
  }
  // Built before SetUp runs, and its constructor registers ContactRecorder, a type that the
  // crate's JSON names.
  PhysicsScene scene;
};

TEST_F(TemplateScene, EveryFieldIsReadFromData) {
  SceneObject* rack = scene.engine().resources().loadTemplate("Rack");
  // An ASSERT rather than an EXPECT, because the lines below dereference the template.
  ASSERT_NE(rack, nullptr);
  EXPECT_TRUE(scene.engine().resources().errors().empty());
  const auto* box = &test::componentOf<BoxCollider>(*rack);
  EXPECT_EQ(box->center, Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(box->size, Vec3(2.0f, 3.0f, 4.0f));
  EXPECT_TRUE(box->isTrigger);
  const auto* sphere = &test::componentOf<SphereCollider>(*rack);
  EXPECT_EQ(sphere->center, Vec3(1.0f, 0.0f, 0.0f));
  // Exact comparison is fine here: the number is only read and stored, with no simulation step to
  // change it.
  EXPECT_EQ(sphere->radius, 0.25f);
  const auto* capsule = &test::componentOf<CapsuleCollider>(*rack);
  EXPECT_EQ(capsule->center, Vec3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(capsule->radius, 0.2f);
  EXPECT_EQ(capsule->height, 1.5f);
  EXPECT_EQ(capsule->direction, 2);
  const auto* mesh = &test::componentOf<MeshCollider>(*rack);
  EXPECT_TRUE(mesh->convex);
  EXPECT_EQ(mesh->points.size(), 3u);
  const auto* body = &test::componentOf<Rigidbody>(*rack);
  EXPECT_EQ(body->mass, 3.0f);
  EXPECT_FALSE(body->useGravity);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeAll);
  // A template is never live, so none of it is in the world.
  EXPECT_FALSE(box->worldId());
  EXPECT_FALSE(body->worldId());
}

// Drops two copies of the template side by side, then a copy of the first copy on top of it. This
// covers instantiating both from a template that is not live and from an object already in the
// world.
TEST_F(TemplateScene, CopiesOfATemplateLandLikeTheOriginalWouldEachOnItsOwnBody) {
  scene.floor();
  SceneObject* crate = scene.engine().resources().loadTemplate("Crate");
  ASSERT_NE(crate, nullptr);
  // The copies start 6 units apart on x and the crates are 1 unit wide, so left and right do not
  // touch each other.
  SceneObject* left = scene.world().instantiate(*crate, {-3.0f, 2.0f, 0.0f}, kIdentityRotation);
  SceneObject* right = scene.world().instantiate(*crate, {3.0f, 4.0f, 0.0f}, kIdentityRotation);
  scene.frames(80);
  // A copy of a live copy, dropped from above the first.
  SceneObject* third = scene.world().instantiate(*left, {-3.0f, 3.0f, 0.0f}, kIdentityRotation);
  // The third crate falls 1.5 units, from y = 3 to its rest at 1.5 on top of the first.
  scene.frames(80);

  // Instantiating adds "(Clone)" to the source's name, so the copy of a copy is
  // "Crate(Clone)(Clone)", the name looked for further down.
  EXPECT_EQ(right->name(), Name("Crate(Clone)"));
  // Half the crate's height of 1 above the floor's top face at y = 0.
  EXPECT_NEAR(right->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(left->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(third->transform().position().y, 1.5f, 0.03f);  // on top of the first
  for (SceneObject* copy : {left, right, third}) {
    auto* body = &test::componentOf<Rigidbody>(*copy);
    EXPECT_EQ(body->mass, 2.5f);
    EXPECT_EQ(body->constraints,
              RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
    // Its sensor rides its own body, not the original's or another copy's.
    auto& sensor = test::componentOf<SphereCollider>(test::childOf(*copy, "Sensor"));
    EXPECT_EQ(sensor.attachedRigidbody(), body);
    // The template's sensor is not in the world, so a differing id shows that the copy's sensor
    // has an entry of its own.
    EXPECT_NE(sensor.worldId(),
              test::componentOf<SphereCollider>(test::childOf(*crate, "Sensor")).worldId());
  }
  EXPECT_NE(test::componentOf<BoxCollider>(*left).worldId(),
            test::componentOf<BoxCollider>(*third).worldId());
  // The first copy heard the floor, then the third landing on it (and its sensor), and nothing
  // ever left.
  const Lines& heard = test::componentOf<ContactRecorder>(*left).lines;
  // Stops here when nothing was heard, since front() on an empty vector is undefined.
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "enter Floor");
  // Whole lines are compared, so this count leaves out the "trigger enter" line.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "enter Crate(Clone)(Clone)"), 1);
  // The first crate's sensor is centred at y = 1.5 with radius 0.3, inside the space from 1 to 2
  // that the third crate comes to fill. Its event reaches the recorder on the crate because the
  // sensor belongs to that crate's body.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "trigger enter Crate(Clone)(Clone)"), 1);
  // Searching for "exit" anywhere in the line covers both collision and trigger exits.
  EXPECT_TRUE(std::none_of(heard.begin(), heard.end(),
                           [](const std::string& line) { return line.find("exit") != line.npos; }));
}

}  // namespace
}  // namespace kv
