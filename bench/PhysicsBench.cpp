#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/physics/PhysicsWorld.h"

namespace kv {
namespace {

// Bullet allocates through its own hook, not operator new; count those too.
void* countingBulletAlloc(std::size_t size) {
  bench::countAllocation();
  return std::malloc(size);
}

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 200;
constexpr int kOverlapsPerStep = 50;
constexpr int kRaysPerStep = 20;

// A lane like the game's: obstacles, coins and enemies scroll towards -x past the ship, which
// is a dynamic hull held inside its box; shots test overlaps and touches cast rays at a plane.
class Lane {
 public:
  explicit Lane(int movers) {
    world.setGravity({0.0f, -15.0f, 0.0f});
    for (int i = 0; i < movers; ++i) {
      ColliderDesc desc;
      desc.shape = i % 3 == 0
                       ? ColliderShape::sphere({}, 0.5f)
                       : ColliderShape::box({}, {1.0f, 1.0f + static_cast<float>(i % 4), 1.0f});
      desc.layer = i % 4;
      desc.trigger = i % 10 == 0;
      const glm::vec3 at{-20.0f + static_cast<float>(i % 50), 0.5f + static_cast<float>(i % 3),
                         -5.0f + static_cast<float>(i % 11)};
      starts.push_back(at);
      movers_.push_back(world.createCollider(desc, {at}));
    }
    ColliderDesc plane;
    plane.shape = ColliderShape::box({}, {60.0f, 0.1f, 20.0f});
    plane.layer = 8;
    dragPlane = world.createCollider(plane, {{0.0f, 2.0f, 0.0f}});

    BodyDesc shipBody;
    shipBody.pose.position = {-5.0f, 2.0f, 0.0f};
    shipBody.useGravity = false;
    ship = world.createBody(shipBody);
    world.setBodyFrozenRotation(ship, Axes::All);
    ColliderDesc hull;
    hull.shape = ColliderShape::convexHull({{1.0f, 0.0f, 0.0f},
                                            {-1.0f, 0.3f, 0.0f},
                                            {-1.0f, -0.2f, 0.8f},
                                            {-1.0f, -0.2f, -0.8f},
                                            {-0.5f, 0.0f, 0.0f}});
    hull.layer = 9;
    const ColliderId shipCollider = world.createCollider(hull);
    world.attachCollider(shipCollider, ship);
    world.ignoreCollision(shipCollider, dragPlane);
    found.reserve(64);
  }

  void step() {
    time += kStep;
    for (std::size_t i = 0; i < movers_.size(); ++i) {
      glm::vec3 at = starts[i];
      at.x -= std::fmod(time * 9.0f, 50.0f);
      if (at.x < -30.0f) at.x += 50.0f;
      world.setColliderPose(movers_[i], {at});
    }
    // The ship is steered by velocity and clamped into its box every step.
    const float sway = std::sin(time * 2.0f);
    world.setBodyVelocity(ship, {0.0f, 0.0f, 4.0f * sway});
    Pose pose = world.bodyPose(ship);
    pose.position =
        glm::clamp(pose.position, glm::vec3(-6.0f, 2.0f, -4.0f), glm::vec3(-3.0f, 2.0f, 4.0f));
    world.setBodyPose(ship, pose);

    world.step(kStep);
    benchmark::DoNotOptimize(world.events().data());

    for (int i = 0; i < kOverlapsPerStep; ++i) {
      const glm::vec3 shot{-4.0f + 0.5f * static_cast<float>(i), 2.0f,
                           -4.0f + 0.16f * static_cast<float>(i)};
      world.overlapSphere(shot, 1.0f + static_cast<float>(i % 2), kAllLayers, found);
      benchmark::DoNotOptimize(found.data());
    }
    for (int i = 0; i < kRaysPerStep; ++i) {
      const glm::vec3 camera{-5.0f + 0.3f * static_cast<float>(i), 20.0f, -3.0f};
      const auto hit = world.rayCast(camera, {0.0f, -1.0f, 0.15f}, 100.0f, layerBit(8));
      benchmark::DoNotOptimize(hit);
    }
  }

  PhysicsWorld world;
  BodyId ship;
  ColliderId dragPlane;

 private:
  std::vector<ColliderId> movers_;
  std::vector<glm::vec3> starts;
  std::vector<ColliderId> found;
  float time = 0.0f;
};

void BM_PhysicsStep(benchmark::State& state) {
  btAlignedAllocSetCustom(countingBulletAlloc, std::free);
  Lane lane(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpSteps; ++i) lane.step();

  std::int64_t nanoseconds = 0;
  std::uint64_t allocations = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    const std::uint64_t allocationsBefore = bench::allocationCount();
    const auto start = std::chrono::steady_clock::now();
    lane.step();
    const auto end = std::chrono::steady_clock::now();
    allocations += bench::allocationCount() - allocationsBefore;
    nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
    ++steps;
  }
  state.counters["ns_per_step"] = static_cast<double>(nanoseconds) / static_cast<double>(steps);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}

BENCHMARK(BM_PhysicsStep)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
