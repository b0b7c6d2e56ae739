/*
 * Runs particle systems inside a headless engine whose time advances in fixed frames, so counts
 * and ages can be worked out beforehand. The fixture adds a system and its renderer to an inactive
 * object, with no emission rate and no play on awake; the tests set the fields they need, wake the
 * object, and then play, emit or step. Live particles are read straight from the system, while
 * visibility is read from the renderer and the engine's render system. The last test leaves the
 * fixture aside and compares two engines run one after the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace kv {
namespace {

// Owns the engine; the raw pointers come from its world and are valid only while the engine lives.
class ParticleSystemTest : public testing::Test {
 protected:
  ParticleSystemTest() : engine_(test::headlessOptions()) {
    test::makeCamera(engine_.world());
    object_ = engine_.world().createObject("Sparks");
    // Added dormant so that each test sets the fields before anything plays.
    object_->setActive(false);
    system_ = object_->addComponent<ParticleSystem>();
    renderer_ = object_->addComponent<ParticleSystemRenderer>();
    // With both sources of emission off, a test gets only the particles it asks for.
    system_->rate = 0.0f;
    system_->playOnAwake = false;
  }

  void run(double seconds) {
    // Adding a half before the cast rounds to the nearest frame count: a quotient of 11.9999
    // becomes 12 frames, not 11.
    const auto frames = static_cast<int>(seconds / Engine::kVirtualFrameSeconds + 0.5);
    for (int i = 0; i < frames; ++i) engine_.step();
  }

  Engine engine_;
  SceneObject* object_ = nullptr;
  ParticleSystem* system_ = nullptr;
  ParticleSystemRenderer* renderer_ = nullptr;
};

TEST_F(ParticleSystemTest, NewParticlesTakeSizesAndLifetimesFromTheirRanges) {
  system_->minSize = 0.2f;
  system_->maxSize = 0.5f;
  system_->minLifetime = 1.0f;
  system_->maxLifetime = 2.0f;
  object_->setActive(true);
  system_->emit(400);
  ASSERT_EQ(system_->particleCount(), 400);
  // The starting values lie outside the ranges, so the first particle replaces them all.
  float smallest = 1e9f, largest = 0.0f, shortest = 1e9f, longest = 0.0f;
  for (const ParticlePoint& p : system_->particles()) {
    smallest = std::min(smallest, p.size);
    largest = std::max(largest, p.size);
    shortest = std::min(shortest, p.lifetime);
    longest = std::max(longest, p.lifetime);
  }
  EXPECT_GE(smallest, 0.2f);
  EXPECT_LE(largest, 0.5f);
  EXPECT_GE(shortest, 1.0f);
  EXPECT_LE(longest, 2.0f);
  // Spread over the ranges, not stuck at one value.
  EXPECT_LT(smallest, 0.23f);
  // Each of the four limits takes in one tenth of its range (0.47 to 0.5 out of 0.2 to 0.5). Among
  // 400 evenly spread values, missing such a tenth has a chance of 0.9 to the power 400,
  // practically none.
  EXPECT_GT(largest, 0.47f);
  EXPECT_LT(shortest, 1.1f);
  EXPECT_GT(longest, 1.9f);

  // The game changes the ranges while playing; new particles follow.
  system_->clear();
  // Equal ends leave a single possible value, so the sizes below can be compared exactly.
  system_->minSize = system_->maxSize = 3.0f;
  system_->emit(5);
  for (const ParticlePoint& p : system_->particles()) EXPECT_EQ(p.size, 3.0f);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateOnScaledTime) {
  system_->rate = 30.0f;
  // No particle dies during the test, so the count equals the number emitted.
  system_->minLifetime = system_->maxLifetime = 100.0f;
  object_->setActive(true);
  system_->play();
  run(1.0);
  // 30 a second for one second; the margin of one allows for a particle due right at a frame's
  // edge.
  EXPECT_NEAR(system_->particleCount(), 30, 1);

  Time::setTimeScale(0.0f);
  const float age = system_->particles().front().age;
  run(1.0);
  EXPECT_NEAR(system_->particleCount(), 30, 1) << "a frozen clock emits nothing";
  EXPECT_EQ(system_->particles().front().age, age) << "and ages nothing";

  Time::setTimeScale(2.0f);
  run(0.5);
  // Half a second at double speed is one second of scaled time, which adds another 30.
  EXPECT_NEAR(system_->particleCount(), 60, 2);
}

TEST_F(ParticleSystemTest, PlayStopClearAndRestart) {
  system_->burst = 12;
  system_->rate = 20.0f;
  system_->minLifetime = system_->maxLifetime = 0.5f;
  object_->setActive(true);
  EXPECT_FALSE(system_->isPlaying());

  system_->play();
  EXPECT_TRUE(system_->isPlaying());
  EXPECT_EQ(system_->particleCount(), 12) << "play emits the burst at once";
  run(0.2);
  // About 16 by now: the burst of 12 and 20 * 0.2 = 4 from the rate.
  const int live = system_->particleCount();
  EXPECT_GT(live, 12);

  system_->stop();
  EXPECT_FALSE(system_->isPlaying());
  EXPECT_EQ(system_->particleCount(), live) << "stopping ends emission, not the particles";
  run(0.2);
  // The burst is 0.4 s old here, still short of its 0.5 s lifetime.
  EXPECT_GT(system_->particleCount(), 0);
  EXPECT_LE(system_->particleCount(), live);
  // This makes 0.6 s since the stop, so even a particle born just before it has passed its 0.5 s.
  run(0.4);
  EXPECT_EQ(system_->particleCount(), 0) << "every particle has lived its 0.5 s";

  system_->emit(7);
  EXPECT_EQ(system_->particleCount(), 7) << "emit works while stopped";
  system_->clear();
  EXPECT_EQ(system_->particleCount(), 0);

  // These three are there to be removed: without the clear, restart would leave 15 particles
  // instead of 12.
  system_->emit(3);
  system_->restart();
  EXPECT_TRUE(system_->isPlaying());
  EXPECT_EQ(system_->particleCount(), 12) << "restart clears, then plays the burst again";
}

TEST_F(ParticleSystemTest, ASystemThatDoesNotLoopEndsWhenItsDurationAndLastParticleAreOver) {
  system_->loop = false;
  system_->duration = 0.5f;
  system_->rate = 40.0f;
  // Emission ends at 0.5 s and the last particle dies near 0.8 s. At 0.6 s those born after 0.3 s
  // remain, about 0.2 * 40 = 8; at 0.7 s about 4; at 1.0 s none.
  system_->minLifetime = system_->maxLifetime = 0.3f;
  system_->playOnAwake = true;
  object_->setActive(true);
  EXPECT_TRUE(system_->isPlaying()) << "plays on awake";
  run(0.6);
  EXPECT_TRUE(system_->isPlaying()) << "its last particles still live";
  const int left = system_->particleCount();
  EXPECT_GT(left, 0);
  run(0.1);
  EXPECT_LT(system_->particleCount(), left) << "and nothing new comes";
  run(0.3);
  EXPECT_EQ(system_->particleCount(), 0);
  // A system that does not loop counts as playing until its last particle is gone, not just until
  // its duration ends.
  EXPECT_FALSE(system_->isPlaying());
}

// A behaviour of the same copy that wakes first may stop an effect (a missile's trail when it
// has nothing to chase): the stop holds, and the next time it wakes it plays on awake again.
TEST_F(ParticleSystemTest, AStopBeforeItWakesHoldsForThatWakingOnly) {
  system_->playOnAwake = true;
  system_->stop();
  object_->setActive(true);
  EXPECT_FALSE(system_->isPlaying());
  // Sleeping and waking again makes a second waking, to which the earlier stop no longer applies.
  object_->setActive(false);
  object_->setActive(true);
  EXPECT_TRUE(system_->isPlaying());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEveryWayOfEmitting) {
  system_->maxParticles = 50;
  system_->burst = 80;
  system_->rate = 1000.0f;
  // Particles outlive the test, so no place under the cap becomes free. The burst of 80 is cut to
  // 50, and the 500 due from the rate and the 10 from emit find no room.
  system_->minLifetime = system_->maxLifetime = 10.0f;
  object_->setActive(true);
  system_->play();
  EXPECT_EQ(system_->particleCount(), 50);
  run(0.5);
  EXPECT_EQ(system_->particleCount(), 50);
  system_->emit(10);
  EXPECT_EQ(system_->particleCount(), 50);
}

TEST_F(ParticleSystemTest, ColourOverLifetimeIsEvenlySpaced) {
  // Three colours stand at t = 0, 0.5 and 1. At 0.25 the result is halfway between the first two,
  // at 0.75 halfway between the last two, alpha included, and past 1 the last colour holds.
  system_->colorOverLifetime = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0}};
  const struct {
    float t;
    Color expected;
  } cases[] = {
      {0.0f, {1, 0, 0, 1}},           {0.25f, {0.5f, 0.5f, 0, 1}}, {0.5f, {0, 1, 0, 1}},
      {0.75f, {0, 0.5f, 0.5f, 0.5f}}, {1.0f, {0, 0, 1, 0}},        {1.5f, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    const Color got = system_->lifetimeColor(c.t);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << "t = " << c.t;
  }
  system_->colorOverLifetime.clear();
  // An empty list means no tint, hence white.
  EXPECT_EQ(system_->lifetimeColor(0.3f), colors::white);
}

TEST_F(ParticleSystemTest, ParticlesComeFromTheShapeAroundTheObject) {
  object_->transform().setPosition({3, 0, 0});
  object_->transform().setEulerAngles({-90, 0, 0});  // forward is up
  system_->shape = ParticleShape::Cone;
  system_->radius = 0.5f;
  system_->angle = 30.0f;
  system_->startSpeed = 2.0f;
  object_->setActive(true);
  system_->emit(200);
  for (const ParticlePoint& p : system_->particles()) {
    EXPECT_NEAR(p.position.y, 0.0f, 1e-4f) << "on the base disc across the forward axis";
    EXPECT_LE(glm::length(p.position - Vec3(3, 0, 0)), 0.5f + 1e-4f);
    EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
    // The velocity has length 2, so y / 2 is the cosine of its angle from straight up. A cone of
    // 30 degrees keeps y at about 1.73 or more.
    const float degreesFromUp = glm::degrees(std::acos(p.velocity.y / 2.0f));
    EXPECT_LE(degreesFromUp, 30.0f + 1e-3f);
  }

  system_->clear();
  system_->shape = ParticleShape::Sphere;
  system_->radius = 2.0f;
  system_->emit(200);
  for (const ParticlePoint& p : system_->particles()) {
    // Only an upper limit is checked, so points inside the sphere pass as well as points on its
    // surface.
    EXPECT_LE(glm::length(p.position - Vec3(3, 0, 0)), 2.0f + 1e-4f);
  }
}

TEST_F(ParticleSystemTest, GameSetParticlesStayUntilReplacedAndAreDrawn) {
  object_->setActive(true);
  std::vector<ParticlePoint> stars(3);
  stars[0].position = {-2, 1, 0};
  stars[1].position = {0, -1, 0};
  stars[2].position = {2, 0, 0};
  // play is never called: placed particles are kept and drawn by a system that is not playing.
  system_->setParticles(stars);
  run(2.0);
  ASSERT_EQ(system_->particleCount(), 3) << "particles the game places do not die by themselves";
  EXPECT_EQ(system_->particles()[2].position, Vec3(2, 0, 0));
  EXPECT_TRUE(renderer_->isVisible());
  EXPECT_EQ(engine_.render().visibleCount(), 1u);

  renderer_->setEnabled(false);
  run(0.1);
  EXPECT_EQ(engine_.render().visibleCount(), 0u);
  EXPECT_EQ(system_->particleCount(), 3) << "hiding the renderer leaves the particles be";
}

// A second engine in one process (a test after another, a replay after its recording) gives
// the same particles as the first: the systems' seeds start over with each engine.
TEST(ParticleSeedTest, EachEngineStartsTheSeedsOver) {
  // The engine is local to the lambda, so the first one is destroyed before the second call
  // creates its own.
  auto firstSizes = [] {
    Engine engine(test::headlessOptions());
    SceneObject* object = engine.world().createObject("Sparks");
    auto* system = object->addComponent<ParticleSystem>();
    system->playOnAwake = false;
    system->emit(4);
    std::vector<float> sizes;
    for (const ParticlePoint& p : system->particles()) sizes.push_back(p.size);
    return sizes;
  };
  const std::vector<float> first = firstSizes();
  // Without this check two empty lists would compare equal and the test would prove nothing.
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(firstSizes(), first);
}

}  // namespace
}  // namespace kv
