#include "app/autopilot/LanePlanner.h"

#include <algorithm>
#include <cmath>

namespace kv::app {
namespace {

// The lanes weighed: the ship's box spans z from -7 to 6.
constexpr float kLaneMin = -7.0f;
constexpr float kLaneMax = 6.0f;
constexpr float kLaneStep = 0.25f;
// The middle of the box, from where every side is within reach.
constexpr float kLaneCentre = -0.5f;

// How far ahead in time the planner looks: things spawn about 20 units ahead of the ship,
// a little over 2 s away at the starting speed.
constexpr float kHorizon = 2.5f;
// The ship closes 20 x frame time of the gap to its target each frame it follows the finger,
// so the gap shrinks like e^(-t / 0.045 s): a lane is reached in about a tenth of a second.
constexpr float kSteerTime = 0.045f;
// Lined up means within this of the lane: the shots then meet the enemy's box.
constexpr float kAlignedWithin = 0.2f;

// Room kept between the hull and a hazard, beside it and before and behind it, for what the
// foresight gets wrong (hover, sway, eased entries).
constexpr float kSideClearance = 0.4f;
constexpr float kLengthClearance = 0.3f;
// How long a sideways motion is assumed to go on: formations sweep into place and stop, and
// the sweep eases out. Enemy shots keep their heading.
constexpr float kTurnAfter = 0.5f;

// A shot's box reaches 0.5 beside its line; an enemy counts as lined up when the gun's line
// passes this much inside that reach, leaving room for the enemy's drift.
constexpr float kShotHalfWidth = 0.5f;
constexpr float kAimSlack = 0.3f;
// A lined-up enemy must die this long before the hull would reach it.
constexpr float kKillMargin = 0.15f;

// A coin is picked up within 2 of its centre; a powerup's trigger is as wide. Counted a little
// inside that, beside the hull and ahead of it.
constexpr float kPickupReach = 1.2f;
// A boosting ship rams enemies within 2 of its centre.
constexpr float kRamReach = 1.8f;

// The weights of the choice. A crash costs most, and more the sooner it comes: one far ahead
// may still be steered round later. Kills, coins, powerups and rams are worth a little; moving
// and leaving the middle cost a little, so the ship does not wander.
constexpr float kCrashCost = 100.0f;
constexpr float kCrashFade = 0.8f;  // seconds
constexpr float kKillReward = 2.0f;
constexpr float kCoinReward = 1.0f;
constexpr float kPickupReward = 3.0f;
constexpr float kRamReward = 2.0f;
constexpr float kRewardFade = 1.5f;  // seconds: nearer rewards are surer
constexpr float kMoveCost = 0.05f;   // per unit of z
constexpr float kOffCentreCost = 0.03f;
// How much better another lane must be to leave the one steered for.
constexpr float kStickiness = 0.5f;

float fade(float seconds, float over) {
  return std::exp(-seconds / over);
}

}  // namespace

LanePlan LanePlanner::plan(const std::vector<Sighting>& sightings, const Gunnery& guns,
                           const ShipState& ship) {
  foresee(sightings, ship);
  if (!steering_) lane_ = std::clamp(ship.position.z, kLaneMin, kLaneMax);
  const Weight held = weigh(lane_, sightings, guns, ship);
  LanePlan best{lane_, held.crashIn};
  float bestCost = held.cost - kStickiness;
  for (float lane = kLaneMin; lane <= kLaneMax + 1e-3f; lane += kLaneStep) {
    const Weight weight = weigh(lane, sightings, guns, ship);
    if (weight.cost < bestCost) {
      bestCost = weight.cost;
      best = {lane, weight.crashIn};
    }
  }
  lane_ = best.lane;
  steering_ = true;
  return best;
}

float LanePlanner::crashIn(float lane, const std::vector<Sighting>& sightings, const Gunnery& guns,
                           const ShipState& ship) {
  return weigh(lane, sightings, guns, ship).crashIn;
}

void LanePlanner::foresee(const std::vector<Sighting>& sightings, const ShipState& ship) {
  hullPasses_.resize(sightings.size());
  reachPasses_.resize(sightings.size());
  const float hullLength = ship.halfSize.x;
  for (std::size_t i = 0; i < sightings.size(); ++i) {
    const Sighting& seen = sightings[i];
    // Everything but shots comes at least with the stage: members that stopped after their
    // entry set off again once their formation is complete.
    float closing = -seen.velocity.x;
    if (!seen.ballistic) closing = std::max(closing, ship.stageSpeed);
    const float ahead = seen.centre.x - ship.position.x;
    auto pass = [&](float halfLength) {
      Pass p;
      if (std::abs(ahead) < halfLength) {
        p.comes = true;
        p.enter = 0.0f;
        p.leave = closing > 0.1f ? (ahead + halfLength) / closing : kHorizon;
      } else if (ahead > 0.0f && closing > 0.1f) {
        p.enter = (ahead - halfLength) / closing;
        p.leave = (ahead + halfLength) / closing;
        p.comes = p.enter < kHorizon;
      }
      p.leave = std::min(p.leave, kHorizon);
      p.steeredAtEnter = std::exp(-p.enter / kSteerTime);
      p.steeredAtLeave = std::exp(-p.leave / kSteerTime);
      return p;
    };
    hullPasses_[i] = pass(seen.extents.x + hullLength + kLengthClearance);
    reachPasses_[i] = pass(seen.extents.x + hullLength + kPickupReach);
  }
}

bool LanePlanner::meets(float lane, const Sighting& seen, const Pass& pass, float gap,
                        const ShipState& ship) const {
  // The ship's centre line over the pass: it steers monotonically from where it is to the lane.
  const float from = ship.position.z;
  const float shipA = lane + (from - lane) * pass.steeredAtEnter;
  const float shipB = lane + (from - lane) * pass.steeredAtLeave;
  // The sighting's sideways motion over the pass.
  const float turn = seen.ballistic ? kHorizon : kTurnAfter;
  const float zA = seen.centre.z + seen.velocity.z * std::min(pass.enter, turn);
  const float zB = seen.centre.z + seen.velocity.z * std::min(pass.leave, turn);
  const float low = std::min(zA, zB) - seen.extents.z - gap;
  const float high = std::max(zA, zB) + seen.extents.z + gap;
  return std::max(shipA, shipB) > low && std::min(shipA, shipB) < high;
}

void LanePlanner::lineUp(float lane, const std::vector<Sighting>& sightings, const Gunnery& guns,
                         const ShipState& ship) {
  killedAt_.assign(sightings.size(), -1.0f);
  if (!guns.armed()) return;
  lined_.clear();
  linedIndex_.clear();
  for (std::size_t i = 0; i < sightings.size(); ++i) {
    const Sighting& seen = sightings[i];
    if (!(seen.shootable || seen.stopsShots) || !hullPasses_[i].comes) continue;
    const float z = seen.centre.z + seen.velocity.z * std::min(hullPasses_[i].enter, kTurnAfter);
    if (std::abs(z - lane) > seen.extents.z + kShotHalfWidth - kAimSlack) continue;
    const float closing = std::max(-seen.velocity.x, seen.ballistic ? 0.0f : ship.stageSpeed);
    LinedUp target{seen.centre.x - seen.extents.x, closing, seen.health, seen.stopsShots};
    // Kept sorted by distance: the nearest takes the shots first.
    std::size_t at = 0;
    while (at < lined_.size() && lined_[at].x < target.x) ++at;
    lined_.insert(lined_.begin() + static_cast<std::ptrdiff_t>(at), target);
    linedIndex_.insert(linedIndex_.begin() + static_cast<std::ptrdiff_t>(at), i);
  }
  if (lined_.empty()) return;
  const float gap = std::abs(ship.position.z - lane);
  const float alignedIn = gap > kAlignedWithin ? kSteerTime * std::log(gap / kAlignedWithin) : 0.0f;
  guns.predictKills(lined_, alignedIn, kHorizon, ship.reachX, deaths_);
  for (std::size_t k = 0; k < linedIndex_.size(); ++k) killedAt_[linedIndex_[k]] = deaths_[k];
}

LanePlanner::Weight LanePlanner::weigh(float lane, const std::vector<Sighting>& sightings,
                                       const Gunnery& guns, const ShipState& ship) {
  Weight weight;
  weight.cost =
      kMoveCost * std::abs(lane - ship.position.z) + kOffCentreCost * std::abs(lane - kLaneCentre);
  lineUp(lane, sightings, guns, ship);
  const float hullGap = ship.halfSize.z + kSideClearance;
  const float pickupGap = ship.halfSize.z + kPickupReach;
  for (std::size_t i = 0; i < sightings.size(); ++i) {
    const Sighting& seen = sightings[i];
    const Pass& hull = hullPasses_[i];
    const Pass& reach = reachPasses_[i];
    switch (seen.kind) {
      case Sighting::Kind::Coin:
      case Sighting::Kind::Pickup:
        if (reach.comes && meets(lane, seen, reach, pickupGap, ship)) {
          const float reward = seen.kind == Sighting::Kind::Coin ? kCoinReward : kPickupReward;
          weight.cost -= reward * fade(reach.enter, kRewardFade);
        }
        break;
      case Sighting::Kind::Hazard: {
        if (!hull.comes) break;
        const float killed = killedAt_[i];
        if (killed >= 0.0f && killed + kKillMargin < hull.enter) {
          weight.cost -= kKillReward * fade(killed, kRewardFade);
          break;
        }
        // Gone by before a boost ends: no danger, and an enemy is rammed on the way.
        if (hull.leave < ship.invincibleFor) {
          if (seen.shootable && meets(lane, seen, hull, kRamReach, ship)) {
            weight.cost -= kRamReward * fade(hull.enter, kRewardFade);
          }
          break;
        }
        if (meets(lane, seen, hull, hullGap, ship)) {
          weight.crashIn = std::min(weight.crashIn, hull.enter);
          weight.cost += kCrashCost * fade(hull.enter, kCrashFade);
        }
        break;
      }
    }
  }
  return weight;
}

}  // namespace kv::app
