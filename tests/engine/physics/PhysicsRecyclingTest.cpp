#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestWorld.h"

namespace kv {
namespace {

using test::PhysicsTestWorld;

// The world keeps what destroyed colliders and bodies leave (records, Bullet shapes and
// objects, parked out of play) for the next ones. Whatever a new collider or body is built
// from, it must behave exactly as it would in a world that never had another.

constexpr float kBallRadius = 0.25f;
const glm::vec3 kBallStart{0.0f, 4.0f, 0.0f};

struct Outcome {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 ballEnd{0.0f};
  std::vector<std::string> phases;  // every event of the ball's fall, without ids
};

// A dynamic ball dropped onto `desc` standing at the origin.
Outcome dropBallOnto(PhysicsTestWorld& t, const ColliderDesc& desc) {
  const ColliderId target = t.world.createCollider(desc, {glm::vec3(0.0f)});
  const BodyId ball = t.body(kBallStart);
  t.bodyWith(ball, ColliderShape::sphere({}, kBallRadius));
  Outcome outcome;
  t.world.colliderBounds(target, outcome.min, outcome.max);
  for (int i = 0; i < 80; ++i) {
    t.steps(1);
    for (const ContactEvent& event : t.world.events()) {
      static constexpr const char* kPhase[] = {"enter", "stay", "exit"};
      const std::string line =
          std::string(kPhase[static_cast<int>(event.phase)]) + (event.trigger ? " trigger" : "");
      if (outcome.phases.empty() || outcome.phases.back() != line) outcome.phases.push_back(line);
    }
  }
  outcome.ballEnd = t.world.bodyPose(ball).position;
  return outcome;
}

void expectSame(const Outcome& actual, const Outcome& fresh) {
  EXPECT_LT(glm::length(actual.min - fresh.min), 1e-5f);
  EXPECT_LT(glm::length(actual.max - fresh.max), 1e-5f);
  EXPECT_LT(glm::length(actual.ballEnd - fresh.ballEnd), 1e-4f);
  EXPECT_EQ(actual.phases, fresh.phases);
}

ColliderDesc described(const ColliderShape& shape, int layer, bool trigger) {
  return PhysicsTestWorld::desc(shape, layer, trigger);
}

TEST(Recycling, AColliderBuiltFromALeftoverStartsAsANewOneWould) {
  struct Case {
    const char* name;
    ColliderDesc before;  // destroyed first: on a body, ignoring the ball's layer-mate, touched
    ColliderDesc after;
  };
  const Case cases[] = {
      {"small solid box, then a wide one",
       described(ColliderShape::box({}, glm::vec3(0.5f)), 3, false),
       described(ColliderShape::box({}, {4.0f, 1.0f, 4.0f}), 0, false)},
      {"trigger sphere, then a solid one off centre",
       described(ColliderShape::sphere({}, 2.0f), 0, true),
       described(ColliderShape::sphere({0.0f, 0.5f, 0.0f}, 1.0f), 0, false)},
      {"solid capsule, then a trigger capsule",
       described(ColliderShape::capsule({}, 0.3f, 3.0f, 1), 0, false),
       described(ColliderShape::capsule({}, 0.5f, 2.0f, 1), 0, true)},
      {"box on a layer the ball ignores, then one on a layer it meets",
       described(ColliderShape::box({}, glm::vec3(2.0f)), 5, false),
       described(ColliderShape::box({}, glm::vec3(2.0f)), 0, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsTestWorld fresh;
    fresh.world.setLayersCollide(0, 5, false);
    const Outcome expected = dropBallOnto(fresh, c.after);

    PhysicsTestWorld used;
    used.world.setLayersCollide(0, 5, false);
    // The leftover was on a body, ignored a collider and was touching something when it went.
    const BodyId holder = used.body({20.0f, 0.0f, 0.0f}, false, true);
    const ColliderId old = used.world.createCollider(c.before);
    used.world.attachCollider(old, holder);
    const ColliderId neighbour = used.sphere({20.0f, 0.0f, 0.0f}, 1.0f);
    used.world.ignoreCollision(old, neighbour);
    const ColliderId toucher = used.sphere({20.5f, 0.0f, 0.0f}, 1.0f, 0, true);
    used.steps(3);
    used.world.destroyCollider(old);
    used.world.destroyBody(holder);
    used.world.destroyCollider(neighbour);
    used.world.destroyCollider(toucher);
    used.steps(1);
    expectSame(dropBallOnto(used, c.after), expected);
  }
}

TEST(Recycling, ABodyBuiltFromALeftoverStartsFromRest) {
  PhysicsTestWorld fresh;
  fresh.ground();
  const BodyId freshBody = fresh.body({0.0f, 3.0f, 0.0f});
  fresh.bodyWith(freshBody, ColliderShape::box({}, glm::vec3(1.0f)));
  fresh.steps(60);

  PhysicsTestWorld used;
  used.ground();
  // Kinematic, weightless, spinning, frozen, heavy and moving fast when it goes.
  const BodyId old = used.body({5.0f, 8.0f, 0.0f}, false, true);
  used.bodyWith(old, ColliderShape::sphere({}, 0.5f));
  used.world.setBodyKinematic(old, false);
  used.world.setBodyMass(old, 40.0f);
  used.world.setBodyFrozenPosition(old, Axes::X);
  used.world.setBodyVelocity(old, {0.0f, 30.0f, 9.0f});
  used.world.setBodyAngularVelocity(old, {3.0f, 0.0f, 0.0f});
  used.steps(5);
  used.world.destroyBody(old);
  const BodyId body = used.body({0.0f, 3.0f, 0.0f});
  EXPECT_EQ(used.world.bodyVelocity(body), glm::vec3(0.0f));
  EXPECT_EQ(used.world.bodyAngularVelocity(body), glm::vec3(0.0f));
  used.bodyWith(body, ColliderShape::box({}, glm::vec3(1.0f)));
  used.steps(60);

  const Pose expected = fresh.world.bodyPose(freshBody);
  const Pose pose = used.world.bodyPose(body);
  EXPECT_LT(glm::length(pose.position - expected.position), 1e-4f);
  EXPECT_NEAR(pose.position.y, 0.5f, 0.05f) << "it fell and rests on the ground";
  // Nothing is frozen any more: a sideways push moves it along x.
  used.world.setBodyVelocity(body, {2.0f, 0.0f, 0.0f});
  used.steps(1);
  EXPECT_GT(used.world.bodyPose(body).position.x, 0.01f);
}

// Colliders out of play wait somewhere in the world; no query finds them, wherever it looks.
TEST(Recycling, CollidersOutOfPlayAreInNoQuery) {
  PhysicsTestWorld t;
  const ColliderId kept = t.box({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  const ColliderId disabled = t.box({2.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  const ColliderId gone = t.sphere({4.0f, 0.0f, 0.0f}, 1.0f);
  const BodyId body = t.body({6.0f, 0.0f, 0.0f}, false);
  const ColliderId rider = t.bodyWith(body, ColliderShape::sphere({}, 0.5f));
  t.world.setColliderEnabled(disabled, false);
  t.world.destroyCollider(gone);
  t.world.destroyCollider(rider);
  t.world.destroyBody(body);
  t.steps(2);

  std::vector<ColliderId> found;
  t.world.overlapSphere(glm::vec3(0.0f), 1.0e7f, kAllLayers, found);
  EXPECT_EQ(found, std::vector<ColliderId>{kept});
  t.world.overlapBox(glm::vec3(0.0f), glm::vec3(1.0e7f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                     kAllLayers, found);
  EXPECT_EQ(found, std::vector<ColliderId>{kept});

  // Back in play, the disabled one is found where it stands, and only there.
  t.world.setColliderEnabled(disabled, true);
  t.world.overlapSphere({2.0f, 0.0f, 0.0f}, 0.1f, kAllLayers, found);
  EXPECT_EQ(found, std::vector<ColliderId>{disabled});
  t.world.releaseSpares();
  t.world.overlapSphere(glm::vec3(0.0f), 1.0e7f, kAllLayers, found);
  EXPECT_EQ(found, (std::vector<ColliderId>{kept, disabled}));
}

}  // namespace
}  // namespace kv
