/*
 * Times one step of a busy lane on PhysicsWorld, with colliders and bodies held as plain ids and
 * no scene objects involved. The constructor fills the world once. Each step then poses the
 * obstacles and the ship, advances the simulation, and runs the overlap and ray queries against
 * the result.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/LaneLoad.h"
#include "bench/StepMeter.h"
#include "engine/physics/PhysicsWorld.h"

namespace kv {
namespace {

using namespace bench;

// The lane on the physics world itself: colliders moved by pose, the ship's body by velocity.
class WorldLane {
 public:
  explicit WorldLane(int movers) : movers_(laneMovers(movers)) {
    // The ship is the lane's one body and has gravity switched off below, so this pull moves
    // nothing here.
    world.setGravity({0.0f, -15.0f, 0.0f});
    for (const LaneMover& mover : movers_) {
      ColliderDesc desc;
      desc.shape = mover.shape;
      desc.layer = mover.layer;
      desc.trigger = mover.trigger;
      ids_.push_back(world.createCollider(desc, {mover.start}));
    }
    ColliderDesc plane;
    plane.shape = ColliderShape::box({}, kDragPlaneSize);
    plane.layer = kDragPlaneLayer;
    const ColliderId dragPlane = world.createCollider(plane, {kDragPlaneCenter});

    BodyDesc shipBody;
    shipBody.pose.position = kShipStart;
    shipBody.useGravity = false;
    ship_ = world.createBody(shipBody);
    world.setBodyFrozenRotation(ship_, Axes::All);
    ColliderDesc hull;
    hull.shape = ColliderShape::convexHull(shipHull());
    hull.layer = kShipLayer;
    const ColliderId shipCollider = world.createCollider(hull);
    world.attachCollider(shipCollider, ship_);
    // The plane is centred at y 2, the height clampShip holds the ship at, so without this the
    // pair would be in contact all the time.
    world.ignoreCollision(shipCollider, dragPlane);
    found_.reserve(64);
  }

  void step() {
    time_ += kLaneStep;
    for (std::size_t i = 0; i < movers_.size(); ++i) {
      // Each pose comes from the start and the total time, not from the last pose: mover 0 starts
      // at x -20, has gone 18 units after 2 s, and wraps from -38 to 12.
      world.setColliderPose(ids_[i], {laneMoverAt(movers_[i].start, time_)});
    }
    world.setBodyVelocity(ship_, shipVelocity(time_));
    Pose pose = world.bodyPose(ship_);
    pose.position = clampShip(pose.position);
    world.setBodyPose(ship_, pose);

    world.step(kLaneStep);
    benchmark::DoNotOptimize(world.events().data());

    for (int i = 0; i < kLaneOverlapsPerStep; ++i) {
      world.overlapSphere(shotCenter(i), shotRadius(i), kAllLayers, found_);
      benchmark::DoNotOptimize(found_.data());
    }
    for (int i = 0; i < kLaneRaysPerStep; ++i) {
      const auto hit =
          world.rayCast(touchOrigin(i), kTouchDirection, 100.0f, layerBit(kDragPlaneLayer));
      benchmark::DoNotOptimize(hit);
    }
  }

  PhysicsWorld world;

 private:
  std::vector<LaneMover> movers_;
  std::vector<ColliderId> ids_;
  std::vector<ColliderId> found_;
  BodyId ship_;
  float time_ = 0.0f;
};

void BM_PhysicsStep(benchmark::State& state) {
  countBulletAllocations();
  WorldLane lane(static_cast<int>(state.range(0)));
  measureSteps(state, kLaneWarmUpSteps, [&lane] { lane.step(); });
}

BENCHMARK(BM_PhysicsStep)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
