/*
 * Runs the lane as scene objects with components, so its step time can be set beside that of the
 * same lane on the bare physics world. The constructor builds the objects and keeps raw pointers
 * to the parts that later steps touch. Each step writes the transforms and the ship's velocity,
 * lets the physics system take its fixed step, then reads the contact total and queries through
 * the static Physics functions.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/LaneLoad.h"
#include "bench/StepMeter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace kv {
namespace {

using namespace bench;

// Hears every contact hook on the ship, so that dispatch is part of the cost.
class ContactCounter : public Behaviour {
  KV_BEHAVIOUR(ContactCounter)
 public:
  // Counts hook calls, not distinct contacts: one that lasts adds to it again with every Stay
  // call.
  long long heard = 0;

 private:
  void onCollisionEnter(const Collision&) override { ++heard; }
  void onCollisionStay(const Collision&) override { ++heard; }
  void onCollisionExit(const Collision&) override { ++heard; }
  void onTriggerEnter(Collider&) override { ++heard; }
  void onTriggerStay(Collider&) override { ++heard; }
  void onTriggerExit(Collider&) override { ++heard; }
};

// The same lane through scene objects: colliders moved by their transforms, the ship a
// Rigidbody with a MeshCollider added at run time, queries through Physics.
class ComponentLane {
 public:
  explicit ComponentLane(int movers) : movers_(laneMovers(movers)) {
    Physics::setGravity({0.0f, -15.0f, 0.0f});
    for (const LaneMover& mover : movers_) {
      SceneObject& object = *world_.createObject("Mover");
      object.setLayer(mover.layer);
      object.transform().setPosition(mover.start);
      Collider* collider = nullptr;
      // laneMovers makes only spheres and boxes, so the other branch can assume a box. A third
      // shape there needs its own branch here.
      if (mover.shape.kind == ColliderShape::Kind::Sphere) {
        auto* sphere = object.addComponent<SphereCollider>();
        sphere->radius = mover.shape.radius;
        collider = sphere;
      } else {
        auto* box = object.addComponent<BoxCollider>();
        box->size = mover.shape.size;
        collider = box;
      }
      collider->isTrigger = mover.trigger;
      transforms_.push_back(&object.transform());
    }
    SceneObject& planeObject = *world_.createObject("DragPlane");
    planeObject.setLayer(kDragPlaneLayer);
    planeObject.transform().setPosition(kDragPlaneCenter);
    auto* plane = planeObject.addComponent<BoxCollider>();
    plane->size = kDragPlaneSize;

    SceneObject& shipObject = *world_.createObject("Ship");
    shipObject.setLayer(kShipLayer);
    shipObject.transform().setPosition(kShipStart);
    auto* hull = shipObject.addComponent<MeshCollider>();
    hull->points = shipHull();
    ears_ = shipObject.addComponent<ContactCounter>();
    // Settle the fields before the body and the ignored pair, as the game's ship does.
    physics_.fixedStep(kLaneStep);
    ship_ = shipObject.addComponent<Rigidbody>();
    ship_->useGravity = false;
    ship_->freezeRotation(true);
    Physics::ignoreCollision(*hull, *plane);
    found_.reserve(64);
  }

  void step() {
    time_ += kLaneStep;
    for (std::size_t i = 0; i < movers_.size(); ++i) {
      transforms_[i]->setPosition(laneMoverAt(movers_[i].start, time_));
    }
    ship_->setVelocity(shipVelocity(time_));
    // Clamps the position the last step left, so the ship can pass the box by up to 4 * 0.02 =
    // 0.08 units in z during a step before it is pulled back.
    ship_->setPosition(clampShip(ship_->position()));

    physics_.fixedStep(kLaneStep);
    benchmark::DoNotOptimize(ears_->heard);

    for (int i = 0; i < kLaneOverlapsPerStep; ++i) {
      Physics::overlapSphere(shotCenter(i), shotRadius(i), found_);
      benchmark::DoNotOptimize(found_.data());
    }
    RaycastHit hit;
    for (int i = 0; i < kLaneRaysPerStep; ++i) {
      // A ray starts at y 20 and comes down to y 2 after about 18.2 units, at z -0.3, so it
      // reaches the plane well inside the limit of 100. The mask keeps movers in the way from
      // being hit first.
      const bool touched = Physics::raycast({touchOrigin(i), kTouchDirection}, hit, 100.0f,
                                            LayerMask{1u << kDragPlaneLayer});
      benchmark::DoNotOptimize(touched);
    }
  }

 private:
  // The system outlives the world's objects, as in the engine.
  PhysicsSystem physics_;
  World world_;
  std::vector<LaneMover> movers_;
  // Paired with movers_ by index. The objects belong to world_, and these pointers hold because
  // the lane never destroys one.
  std::vector<Transform*> transforms_;
  std::vector<Collider*> found_;
  Rigidbody* ship_ = nullptr;
  ContactCounter* ears_ = nullptr;
  float time_ = 0.0f;
};

void BM_PhysicsStepComponents(benchmark::State& state) {
  countBulletAllocations();
  ComponentLane lane(static_cast<int>(state.range(0)));
  measureSteps(state, kLaneWarmUpSteps, [&lane] { lane.step(); });
}

// 300 movers come out as 100 spheres and 200 boxes, 30 of them triggers. Keep the count equal to
// that of BM_PhysicsStep, or the two times no longer compare.
BENCHMARK(BM_PhysicsStepComponents)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
