#include "game/guide/DemoLanes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

namespace game {
namespace {

// Only what the ship meets in the next couple of seconds counts; further off it fades out.
constexpr float kLookAhead = 18.0f;
// Half the hull's width across the lane, so that a lane counts as clear of a box only with
// the whole ship beside it.
constexpr float kHullHalfWidth = 1.0f;
// Lined up with an enemy within this much, the guns hit it.
constexpr float kGunReach = 0.8f;

constexpr float kCoinWorth = 1.0f;
constexpr float kEnemyWorth = 2.0f;
constexpr float kPickupWorth = 4.0f;
constexpr float kHazardCost = -8.0f;

const kv::Name kUntagged{"Untagged"};

// Wall pieces carry their colliders on untagged children: what a collider is comes from the
// nearest tagged object at or above it.
kv::Name tagOf(const kv::SceneObject& object) {
  for (const kv::Transform* at = &object.transform(); at; at = at->parent()) {
    if (!(at->object().tag() == kUntagged)) return at->object().tag();
  }
  return kUntagged;
}

// How much a thing `ahead` of the ship counts: what is about to pass it matters most.
float nearness(float ahead) {
  return 1.0f - std::max(ahead, 0.0f) / kLookAhead;
}

bool isHazard(kv::Name tag) {
  return tag == tags::Obstacle || tag == tags::Pole || tag == tags::Wall || tag == tags::EnemyShot;
}

}  // namespace

void DemoLanes::clear() {
  worth_.fill(0.0f);
  blocked_.fill(false);
}

float DemoLanes::laneZ(int lane) const {
  return zMin_ + (zMax_ - zMin_) * static_cast<float>(lane) / static_cast<float>(kLaneCount - 1);
}

int DemoLanes::laneOf(float z) const {
  const float span = zMax_ - zMin_;
  if (span <= 0.0f) return 0;
  const float at = (z - zMin_) / span * static_cast<float>(kLaneCount - 1);
  return std::clamp(static_cast<int>(std::lround(at)), 0, kLaneCount - 1);
}

void DemoLanes::add(float zFrom, float zTo, float amount) {
  const float centre = 0.5f * (zFrom + zTo);
  const float reach = 0.5f * (zTo - zFrom) + 1.0f;
  for (int lane = 0; lane < kLaneCount; ++lane) {
    const float z = laneZ(lane);
    if (z < zFrom || z > zTo) continue;
    const auto index = static_cast<std::size_t>(lane);
    if (amount < 0.0f) {
      worth_[index] += amount;  // in the way anywhere across it
      blocked_[index] = true;
    } else {
      worth_[index] += amount * (1.0f - std::abs(z - centre) / reach);  // best dead centre
    }
  }
}

void DemoLanes::look(std::span<kv::Collider* const> colliders, const kv::Vec3& ship, float zMin,
                     float zMax) {
  zMin_ = zMin;
  zMax_ = zMax;
  clear();
  for (const kv::Collider* collider : colliders) {
    const kv::Bounds box = collider->bounds();
    const float ahead = box.min().x - ship.x;
    if (box.max().x < ship.x - kHullHalfWidth || ahead > kLookAhead) continue;
    const float weight = nearness(ahead);
    const kv::Name tag = tagOf(collider->object());
    const float zFrom = box.min().z;
    const float zTo = box.max().z;
    if (tag == tags::Coin) {
      add(zFrom - kHullHalfWidth, zTo + kHullHalfWidth, kCoinWorth * weight);
    } else if (tag == tags::Enemy) {
      add(box.center.z - kGunReach, box.center.z + kGunReach, kEnemyWorth * weight);
    } else if (isHazard(tag)) {
      add(zFrom - kHullHalfWidth, zTo + kHullHalfWidth, kHazardCost * weight);
    }
  }
}

void DemoLanes::addPickup(const kv::Vec3& at, const kv::Vec3& ship) {
  const float ahead = at.x - ship.x;
  if (ahead < -kHullHalfWidth || ahead > kLookAhead) return;
  add(at.z - kHullHalfWidth, at.z + kHullHalfWidth, kPickupWorth * nearness(ahead));
}

float DemoLanes::best(float near) const {
  int chosen = laneOf(near);
  float chosenWorth = worth(chosen);
  for (int lane = 0; lane < kLaneCount; ++lane) {
    const float value = worth(lane);
    const bool nearer = std::abs(laneZ(lane) - near) < std::abs(laneZ(chosen) - near);
    if (value > chosenWorth || (value == chosenWorth && nearer)) {
      chosen = lane;
      chosenWorth = value;
    }
  }
  return chosen == laneOf(near) && chosenWorth == 0.0f ? near : laneZ(chosen);
}

bool DemoLanes::blocked(float z) const {
  return blocked_[static_cast<std::size_t>(laneOf(z))];
}

}  // namespace game
