/*
 * Checks which contact and trigger events the physics world reports after a step, and how layers,
 * ignored pairs, disabling and destruction change them. Most tests place colliders through a fresh
 * PhysicsTestWorld, step it, and compare its events as text lines such as "enter 1-2" or "stay 1-2
 * trigger". The event list covers the latest step alone, so a test that needs a whole history must
 * read it after each step. Expected lines rely on colliders getting rising ids in creation order,
 * because events come sorted by id; reordering the setup calls changes the expected text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestWorld.h"

namespace kv {
namespace {

using test::PhysicsTestWorld;
using Lines = std::vector<std::string>;

// The ids are joined as given, not sorted, so callers pass the collider created first as a. Ids 1
// and 2 give "1-2", or "1-2 trigger" for a trigger pair.
std::string pair(ColliderId a, ColliderId b, bool trigger = false) {
  return std::to_string(a.value) + "-" + std::to_string(b.value) + (trigger ? " trigger" : "");
}

// Steps `steps` times, keeping every step's event lines in order.
Lines run(PhysicsTestWorld& t, int steps) {
  Lines all;
  for (int i = 0; i < steps; ++i) {
    t.world.step(test::kStep);
    // Read inside the loop because the next step replaces the events; stepping several times first
    // would lose the enter and exit lines.
    for (const std::string& line : t.events()) all.push_back(line);
  }
  return all;
}

// Collapses repeated lines: "stay 1-2" x 5 becomes one "stay 1-2 ..." line.
Lines collapse(const Lines& lines) {
  Lines out;
  for (const std::string& line : lines) {
    // The first repeat matches the bare line and later ones match the line already marked, so
    // three stays still give one "stay 1-2 ...". Only neighbouring lines merge: two pairs that
    // alternate are left as they are. A lone stay keeps no dots, so expecting the dots also
    // demands at least two stays in a row.
    if (!out.empty() && (out.back() == line || out.back() == line + " ...")) {
      out.back() = line + " ...";
    } else {
      out.push_back(line);
    }
  }
  return out;
}

// A ball on a body moved step by step through a box standing in its way.
struct PassingCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  bool kinematicBall;
  bool triggerBox;
  bool reported;
};

class PassingTest : public ::testing::TestWithParam<PassingCase> {};

TEST_P(PassingTest, ReportsOneEnterStayExitOnlyWhenADynamicBodyOrATriggerIsInvolved) {
  const PassingCase& c = GetParam();
  PhysicsTestWorld t;
  const ColliderId box = t.box({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 0, c.triggerBox);
  const BodyId body = t.body({-3.0f, 0.0f, 0.0f}, false, c.kinematicBall);
  const ColliderId ball = t.bodyWith(body, ColliderShape::sphere({}, 0.5f));

  Lines all;
  for (int i = 1; i <= 60; ++i) {
    // A dynamic ball is carried like the kinematic one, so both pass the box the same way.
    t.world.moveKinematicBody(body, {{-3.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f}});
    t.world.step(test::kStep);
    for (const std::string& line : t.events()) all.push_back(line);
  }
  const std::string p = pair(box, ball, c.triggerBox);
  const Lines expected =
      c.reported ? Lines{"enter " + p, "stay " + p + " ...", "exit " + p} : Lines{};
  // A pair that should go unreported must give an empty list, so even one stray line fails the
  // case.
  EXPECT_EQ(collapse(all), expected);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PassingTest,
                         ::testing::Values(PassingCase{"KinematicThroughSolid", true, false, false},
                                           PassingCase{"KinematicThroughTrigger", true, true, true},
                                           PassingCase{"DynamicThroughSolid", false, false, true},
                                           PassingCase{"DynamicThroughTrigger", false, true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A kinematic body against a bodiless solid makes no reported pair, so switching the body over
// must end the contact, and switching it back must start a new one.
TEST(ContactEvents, BodyTurningKinematicOnTheGroundEndsItsContact) {
  PhysicsTestWorld t;
  const ColliderId ground = t.ground();
  const BodyId body = t.body({0.0f, 0.5f, 0.0f});
  // A unit box centred at y = 0.5 has its bottom face at y = 0, the ground's surface, so it
  // touches from the start without a fall.
  const ColliderId crate = t.bodyWith(body, ColliderShape::box({}, glm::vec3(1.0f)));
  t.steps(5);
  ASSERT_EQ(t.events(), (Lines{"stay " + pair(ground, crate)}));
  t.world.setBodyKinematic(body, true);
  // Three steps but one line: the exit comes once and nothing follows it.
  EXPECT_EQ(run(t, 3), (Lines{"exit " + pair(ground, crate)}));
  t.world.setBodyKinematic(body, false);
  EXPECT_EQ(run(t, 2), (Lines{"enter " + pair(ground, crate), "stay " + pair(ground, crate)}));
}

TEST(ContactEvents, RestingBodyStaysInContactWithPointAndNormal) {
  PhysicsTestWorld t;
  const ColliderId ground = t.ground();
  const BodyId body = t.body({0.0f, 2.0f, 0.0f});
  const ColliderId ball = t.bodyWith(body, ColliderShape::sphere({}, 0.5f));

  const Lines all = collapse(run(t, 150));
  // Without an exit or a second enter in the list, the ball never lost contact after landing.
  EXPECT_EQ(all, (Lines{"enter " + pair(ground, ball), "stay " + pair(ground, ball) + " ..."}));
  ASSERT_EQ(t.world.events().size(), 1u);
  const ContactEvent& event = t.world.events()[0];
  EXPECT_EQ(event.keyA, 0u);
  // The point lies on the ground's surface at y = 0; the tolerance leaves room for a slight
  // penetration.
  EXPECT_NEAR(event.point.y, 0.0f, 0.02f);
  // From b (the ball) towards a (the ground).
  EXPECT_NEAR(event.normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(t.world.bodyPose(body).position.y, 0.5f, 0.02f);
}

TEST(ContactEvents, CarryTheCollidersKeysAndComeSortedByIds) {
  PhysicsTestWorld t;
  // Two boxes and a body box overlapping both.
  ColliderDesc desc = PhysicsTestWorld::desc(ColliderShape::box({}, glm::vec3(1.0f)), 0, false);
  // One description serves all three colliders, so the key must be changed before each creation.
  desc.userKey = 101;
  const ColliderId first = t.world.createCollider(desc, {{0.0f, 0.0f, 0.0f}});
  desc.userKey = 102;
  const ColliderId second = t.world.createCollider(desc, {{0.5f, 0.0f, 0.0f}});
  // The body's box covers x from -0.25 to 0.75, the first box -0.5 to 0.5 and the second 0 to 1.
  // The two bodiless boxes overlap each other as well, but that pair is not reported.
  const BodyId body = t.body({0.25f, 0.0f, 0.0f}, false);
  desc.userKey = 103;
  const ColliderId onBody = t.world.createCollider(desc);
  t.world.attachCollider(onBody, body);
  t.steps(1);

  ASSERT_EQ(t.events(), (Lines{"enter " + pair(first, onBody), "enter " + pair(second, onBody)}));
  EXPECT_EQ(t.world.events()[0].keyA, 101u);
  EXPECT_EQ(t.world.events()[0].keyB, 103u);
  EXPECT_EQ(t.world.events()[1].keyA, 102u);
}

TEST(ContactEvents, PairsBeyondThePooledRecordsAreReportedAndComeBackAfterALoad) {
  // Three times the pooled number, so two thirds of the pairs need records from outside the pool.
  constexpr int kPairs = 3 * PhysicsWorld::kPooledContactPairs;
  PhysicsTestWorld t;
  // Counts the latest step's lines of one phase. The added space makes the whole phase word match.
  const auto countOf = [&t](const std::string& phase) {
    const Lines lines = t.events();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.starts_with(phase + " "); });
  };
  // The second round repeats the first in the same world, after its spare records were released,
  // and must count the same.
  for (int load = 0; load < 2; ++load) {
    // Each body's ball sits in a box of its own, far enough from its neighbours.
    std::vector<ColliderId> colliders;
    std::vector<BodyId> bodies;
    for (int i = 0; i < kPairs; ++i) {
      const glm::vec3 at{4.0f * static_cast<float>(i), 0.0f, 0.0f};
      colliders.push_back(t.box(at, glm::vec3(1.0f)));
      bodies.push_back(t.body(at, false));
      colliders.push_back(t.bodyWith(bodies.back(), ColliderShape::sphere({}, 0.5f)));
    }
    t.steps(1);
    EXPECT_EQ(countOf("enter"), kPairs) << "load " << load;
    t.steps(2);
    EXPECT_EQ(countOf("stay"), kPairs) << "load " << load;
    // Everything goes, as at a scene load; the next scene's pairs take the records again.
    for (const ColliderId collider : colliders) t.world.destroyCollider(collider);
    for (const BodyId body : bodies) t.world.destroyBody(body);
    // The list is renewed by a step, so one is needed before checking that the destroyed pairs
    // left no exit behind.
    t.steps(1);
    EXPECT_TRUE(t.world.events().empty()) << "load " << load;
    t.world.releaseSpares();
  }
}

// Being a trigger is not enough to be reported: one of the two colliders must also belong to a
// body.
TEST(ContactEvents, TwoCollidersWithoutBodiesMeetSilently) {
  PhysicsTestWorld t;
  t.box({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  t.box({0.2f, 0.0f, 0.0f}, glm::vec3(1.0f), 0, true);
  t.steps(3);
  EXPECT_TRUE(t.world.events().empty());
}

// The zone reaches from y = -1 to y = 1, so a ball of radius 0.5 enters it near y = 1.5 and leaves
// near y = -1.5. There is no ground, so both balls keep falling and any push from the trigger
// would show as a difference in height or speed.
TEST(TriggerEvents, ReportWithoutPushing) {
  PhysicsTestWorld t;
  // The same fall twice: through a trigger, and through empty space far away.
  const ColliderId zone = t.box({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 0, true);
  const BodyId falling = t.body({0.0f, 3.0f, 0.0f});
  const ColliderId ball = t.bodyWith(falling, ColliderShape::sphere({}, 0.5f));
  const BodyId reference = t.body({50.0f, 3.0f, 0.0f});
  t.bodyWith(reference, ColliderShape::sphere({}, 0.5f));

  const Lines all = collapse(run(t, 60));
  EXPECT_EQ(all,
            (Lines{"enter " + pair(zone, ball, true), "stay " + pair(zone, ball, true) + " ...",
                   "exit " + pair(zone, ball, true)}));
  EXPECT_FLOAT_EQ(t.world.bodyPose(falling).position.y, t.world.bodyPose(reference).position.y);
  EXPECT_FLOAT_EQ(t.world.bodyVelocity(falling).y, t.world.bodyVelocity(reference).y);
}

TEST(TriggerEvents, TriggerOnABodyRidesWithItAndLeavesTheBodySolid) {
  PhysicsTestWorld t;
  const ColliderId ground = t.ground();
  const BodyId body = t.body({0.0f, 2.0f, 0.0f});
  const ColliderId solid = t.bodyWith(body, ColliderShape::sphere({}, 0.5f));
  // A wide sensor around the ball: it touches the ground before the ball does.
  const ColliderId sensor = t.bodyWith(body, ColliderShape::sphere({}, 1.0f), 0, true);

  const Lines all = run(t, 100);
  // Stops the test here if nothing was reported, since front() on an empty vector is undefined.
  ASSERT_FALSE(all.empty());
  // The sensor's radius is 1, so it meets the ground when the body is at y = 1, while the solid
  // ball has to come down to 0.5.
  EXPECT_EQ(all.front(), "enter " + pair(ground, sensor, true));
  EXPECT_EQ(std::count(all.begin(), all.end(), "enter " + pair(ground, solid)), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "enter " + pair(ground, sensor, true)), 1);
  EXPECT_TRUE(std::none_of(all.begin(), all.end(),
                           [](const std::string& line) { return line.starts_with("exit"); }));
  // Both pairs are in contact at the end, and the body rests on its solid ball.
  EXPECT_EQ(t.events(),
            (Lines{"stay " + pair(ground, solid), "stay " + pair(ground, sensor, true)}));
  // Had the sensor held the body up, it would rest near y = 1 instead.
  EXPECT_NEAR(t.world.bodyPose(body).position.y, 0.5f, 0.02f);
}

// A ball held inside two boxes (ids 1 and 2; the ball is 3): a dynamic body, so that the pairs
// count, frozen in place, so that the contacts last.
class LeavingTest : public ::testing::Test {
 protected:
  // Creation order fixes the ids and so the order of the expected lines. The ball covers x from
  // -0.35 to 0.65 and overlaps both boxes. After the single step both pairs have entered, so an
  // untouched pair reports stay on a test's first step. A failed assertion here keeps the test
  // body from running.
  void SetUp() override {
    first = t.box({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    second = t.box({0.3f, 0.0f, 0.0f}, glm::vec3(1.0f));
    body = t.body({0.15f, 0.0f, 0.0f}, false);
    t.world.setBodyFrozenPosition(body, Axes::All);
    t.world.setBodyFrozenRotation(body, Axes::All);
    ball = t.bodyWith(body, ColliderShape::sphere({}, 0.5f));
    t.steps(1);
    ASSERT_EQ(t.events(), (Lines{"enter " + pair(first, ball), "enter " + pair(second, ball)}));
  }

  // Looks at both sides of each event, so it finds the collider whichever place its id gives it.
  bool mentions(ColliderId id) const {
    return std::any_of(t.world.events().begin(), t.world.events().end(),
                       [id](const ContactEvent& e) { return e.a == id || e.b == id; });
  }

  PhysicsTestWorld t;
  ColliderId first, second, ball;
  BodyId body;
};

TEST_F(LeavingTest, DestroyedColliderLeavesNoExitAndNeverReturns) {
  t.world.destroyCollider(first);
  for (int i = 0; i < 5; ++i) {
    t.steps(1);
    // The whole list is compared, so this also rules out an exit for the destroyed box and any
    // disturbance of the other pair.
    EXPECT_EQ(t.events(), Lines{"stay " + pair(second, ball)});
    EXPECT_FALSE(mentions(first));
  }
  // Its id is not handed out again.
  EXPECT_GT(t.box({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f)).value, ball.value);
}

// Here the shared collider goes, which takes both pairs away at once, again without exits.
TEST_F(LeavingTest, DestroyedBodyColliderLeavesNoExit) {
  t.world.destroyCollider(ball);
  t.steps(2);
  EXPECT_TRUE(t.world.events().empty());
}

TEST_F(LeavingTest, DisablingEndsItsPairsWithOneExitAndEnablingStartsThemAgain) {
  t.world.setColliderEnabled(first, false);
  t.steps(1);
  // Unlike destroying, disabling does report an exit. It stands first because of the ids, not
  // because of its phase.
  EXPECT_EQ(t.events(), (Lines{"exit " + pair(first, ball), "stay " + pair(second, ball)}));
  t.steps(3);
  EXPECT_FALSE(mentions(first));

  t.world.setColliderEnabled(first, true);
  t.steps(1);
  EXPECT_EQ(t.events(), (Lines{"enter " + pair(first, ball), "stay " + pair(second, ball)}));

  // Switched off and on again between two steps: the contact simply goes on.
  t.world.setColliderEnabled(ball, false);
  t.world.setColliderEnabled(ball, true);
  t.steps(1);
  EXPECT_EQ(t.events(), (Lines{"stay " + pair(first, ball), "stay " + pair(second, ball)}));
}

// Solid and trigger contact count as separate contacts of the same two colliders, so one step can
// carry both an exit and an enter for them, with the solid one first.
TEST_F(LeavingTest, TurningIntoATriggerEndsTheCollisionAndStartsATriggerContact) {
  t.world.setColliderTrigger(first, true);
  t.steps(1);
  EXPECT_EQ(t.events(), (Lines{"exit " + pair(first, ball), "enter " + pair(first, ball, true),
                               "stay " + pair(second, ball)}));
}

// A ball dropped onto the ground from 1.5 units up; what the rules let through decides whether
// it lands.
struct DropCase {
  const char* name;
  int ballLayer;
  int groundLayer;
  // Each entry is a pair of layers that are told not to collide before any collider exists.
  std::vector<std::pair<int, int>> separatedLayers;
  bool ignorePair;
  bool lands;
};

class DropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropTest, LandsOnlyWhereTheRulesLetThePairCollide) {
  const DropCase& c = GetParam();
  PhysicsTestWorld t;
  // An empty list leaves the world's default rules, under which the pair collides.
  for (const auto& [a, b] : c.separatedLayers) t.world.setLayersCollide(a, b, false);
  const ColliderId ground = t.ground(c.groundLayer);
  const BodyId body = t.body({0.0f, 2.0f, 0.0f});
  const ColliderId ball = t.bodyWith(body, ColliderShape::sphere({}, 0.5f), c.ballLayer);
  if (c.ignorePair) t.world.ignoreCollision(ball, ground);

  const Lines all = run(t, 60);
  if (c.lands) {
    EXPECT_NEAR(t.world.bodyPose(body).position.y, 0.5f, 0.02f);
    EXPECT_FALSE(all.empty());
  } else {
    // A ball that landed would stay near 0.5, so a centre below -1 means it went right through the
    // surface at y = 0.
    EXPECT_LT(t.world.bodyPose(body).position.y, -1.0f);
    // A pair the rules keep apart must be silent too, not merely without a push.
    EXPECT_TRUE(all.empty());
  }
}

// The same separation is given in both orders because it must work either way round. The "other
// layers separated" case names layers 3 and 5, but never together, so the ball still lands.
INSTANTIATE_TEST_SUITE_P(
    Rules, DropTest,
    ::testing::Values(DropCase{"default", 0, 0, {}, false, true},
                      DropCase{"separated", 3, 5, {{3, 5}}, false, false},
                      DropCase{"separated the other way", 3, 5, {{5, 3}}, false, false},
                      DropCase{"other layers separated", 3, 5, {{3, 4}, {5, 5}}, false, true},
                      DropCase{"layer against itself", 7, 7, {{7, 7}}, false, false},
                      DropCase{"ignored pair", 0, 0, {}, true, false}),
    [](const auto& test) {
      std::string name = test.param.name;
      // Test names may not contain spaces, so "ignored pair" becomes "ignored_pair".
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST(IgnoredPairs, IgnoringWhileRestingDropsTheBodyAndUnignoringCatchesIt) {
  PhysicsTestWorld t;
  const ColliderId ground = t.ground();
  const BodyId body = t.body({0.0f, 2.0f, 0.0f});
  const ColliderId ball = t.bodyWith(body, ColliderShape::sphere({}, 0.5f));
  t.steps(100);
  ASSERT_NEAR(t.world.bodyPose(body).position.y, 0.5f, 0.02f);

  t.world.ignoreCollision(ground, ball);
  // Asked with the two colliders swapped, since the order in which they were ignored must not
  // matter.
  EXPECT_TRUE(t.world.collisionIgnored(ball, ground));
  t.steps(1);
  EXPECT_EQ(t.events(), Lines{"exit " + pair(ground, ball)});
  t.steps(5);
  EXPECT_TRUE(t.world.events().empty());
  // The contact points that held it up are gone: it falls into the ground.
  const float sunk = t.world.bodyPose(body).position.y;
  EXPECT_LT(sunk, 0.4f);

  t.world.ignoreCollision(ground, ball, false);
  t.steps(1);
  // The ball is still sunk into the ground, so the pair touches again on the very next step.
  EXPECT_EQ(t.events(), Lines{"enter " + pair(ground, ball)});
  t.steps(60);
  // Asks only that the ball was pushed up from where it had sunk, not that it is back at its
  // resting height.
  EXPECT_GT(t.world.bodyPose(body).position.y, sunk);
}

TEST(IgnoredPairs, ApplyToOneChildOfACompoundBody) {
  PhysicsTestWorld t;
  const ColliderId ground = t.ground();
  const BodyId body = t.body({0.0f, 2.0f, 0.0f});
  const ColliderId left = t.world.createCollider(t.desc(ColliderShape::sphere({}, 0.5f), 0, false));
  const ColliderId right =
      t.world.createCollider(t.desc(ColliderShape::sphere({}, 0.5f), 0, false));
  t.world.attachCollider(left, body, {{-1.0f, 0.0f, 0.0f}});
  t.world.attachCollider(right, body, {{1.0f, 0.0f, 0.0f}});
  t.world.ignoreCollision(left, ground);

  // Held up on the right only, the body swings its left ball through the ground.
  Lines all;
  // Starts above any height the balls reach from y = 2, so the first step already replaces it.
  float lowestLeft = 10.0f;
  float lowestRight = 10.0f;
  for (int i = 0; i < 60; ++i) {
    t.steps(1);
    for (const std::string& line : t.events()) all.push_back(line);
    lowestLeft = std::min(lowestLeft, t.world.colliderPose(left).position.y);
    lowestRight = std::min(lowestRight, t.world.colliderPose(right).position.y);
  }
  // With a radius of 0.5, a centre below -0.5 means the whole left ball has been under the
  // surface.
  EXPECT_LT(lowestLeft, -0.5f);
  EXPECT_GT(lowestRight, 0.4f);
  EXPECT_EQ(std::count(all.begin(), all.end(), "enter " + pair(ground, right)), 1);
  // Searches for the ids alone, so an enter, stay or exit of the ignored pair would each be
  // caught. The right ball's "1-3" does not contain "1-2".
  EXPECT_TRUE(std::none_of(all.begin(), all.end(), [&](const std::string& line) {
    return line.find(pair(ground, left)) != std::string::npos;
  }));
}

}  // namespace
}  // namespace kv
