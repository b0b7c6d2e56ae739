#pragma once

#include <limits>
#include <vector>

#include "app/autopilot/Gunnery.h"
#include "app/autopilot/Surroundings.h"
#include "engine/math/Math.h"

namespace kv::app {

// What the planner needs to know about the ship this frame.
struct ShipState {
  Vec3 position{0.0f};
  Vec3 halfSize{1.5f};  // half the hull's box
  float stageSpeed = 9.0f;
  float invincibleFor = 0.0f;  // seconds it cannot be hurt: the boost it holds
  float reachX = 14.0f;        // where the ship's shots leave the screen
};

// The lane chosen and what flying it leads to.
struct LanePlan {
  static constexpr float kNoCrash = std::numeric_limits<float>::infinity();

  float lane = 0.0f;
  float crashIn = kNoCrash;  // seconds until the first crash foreseen in that lane
};

// Chooses the lane (the z the ship steers to) by foreseeing, for each lane, what the ship meets
// on its way there and while it holds it: hazards that would pass through its hull (the nearer
// in time, the worse), enemies its guns would kill first (which are then no danger), coins and
// powerups it would pick up. Once a lane is chosen it is kept until another is clearly better.
class LanePlanner {
 public:
  LanePlan plan(const std::vector<Sighting>& sightings, const Gunnery& guns, const ShipState& ship);
  // The first crash foreseen if the ship held `lane` (after plan() of the same frame).
  float crashIn(float lane, const std::vector<Sighting>& sightings, const Gunnery& guns,
                const ShipState& ship);
  // Forgets the lane steered for (a new run, a continued one).
  void forget() { steering_ = false; }

 private:
  // When a sighting is beside the ship along x (its box and the hull's overlapping): from
  // `enter` to `leave` seconds from now, and how far the ship has steered by then.
  struct Pass {
    bool comes = false;
    float enter = 0.0f;
    float leave = 0.0f;
    float steeredAtEnter = 0.0f;  // fraction of the way to the lane left at `enter`
    float steeredAtLeave = 0.0f;
  };
  struct Weight {
    float cost = 0.0f;
    float crashIn = LanePlan::kNoCrash;
  };

  void foresee(const std::vector<Sighting>& sightings, const ShipState& ship);
  Weight weigh(float lane, const std::vector<Sighting>& sightings, const Gunnery& guns,
               const ShipState& ship);
  // Which lined-up enemies the guns kill in time if the ship holds `lane`: fills killedAt_.
  void lineUp(float lane, const std::vector<Sighting>& sightings, const Gunnery& guns,
              const ShipState& ship);
  // Whether the hull, steering to `lane`, comes within `gap` (beside its centre line) of the
  // sighting's box while it passes.
  bool meets(float lane, const Sighting& seen, const Pass& pass, float gap,
             const ShipState& ship) const;

  std::vector<Pass> hullPasses_;   // per sighting, against the hull
  std::vector<Pass> reachPasses_;  // per sighting, against the reach of a coin or a ram
  std::vector<float> killedAt_;    // per sighting: when the guns kill it, or negative
  std::vector<LinedUp> lined_;
  std::vector<std::size_t> linedIndex_;
  std::vector<float> deaths_;
  float lane_ = 0.0f;
  bool steering_ = false;
};

}  // namespace kv::app
