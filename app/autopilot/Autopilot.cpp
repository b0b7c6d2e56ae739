#include "app/autopilot/Autopilot.h"

#include <cmath>
#include <limits>

#include "app/RunSummary.h"
#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Tags.h"
#include "game/run/PlayerController.h"

namespace kv::app {
namespace {

// How long the retry screen is looked at before a button is tapped, in frames.
constexpr int kReadingFrames = 60;
// The lanes considered, across the ship's box (z from -7 to 6).
constexpr float kLaneMin = -6.5f;
constexpr float kLaneMax = 5.5f;
constexpr float kLaneStep = 0.5f;
// Half the width of the gap the ship needs beside anything in its way.
constexpr float kShipHalfWidth = 2.2f;
// Half the ship's length along x, with a margin.
constexpr float kShipHalfLength = 1.8f;
// How far ahead in time threats are weighed, in seconds.
constexpr float kHorizon = 2.0f;
// Threats arriving sooner than this beside the way to a lane make the way dangerous.
constexpr float kCrossingTime = 0.5f;
// How fast something that does not move by itself comes at the ship: the stage's speed.
constexpr float kAssumedClosing = 9.0f;
// How much better another lane must be to leave the one steered for.
constexpr float kStickToLane = 0.3f;
constexpr float kLookAhead = 16.0f;
constexpr float kShipX = -5.0f;

bool isThreat(const SceneObject& object) {
  using namespace game::tags;
  return object.compareTag(Enemy) || object.compareTag(EnemyShot) || object.compareTag(Obstacle) ||
         object.compareTag(Pole) || object.compareTag(Wall);
}

}  // namespace

Autopilot::Autopilot(Engine& engine) : engine_(engine) {}

void Autopilot::press(Finger finger, Vec2 position) {
  engine_.input().scripted().touch(static_cast<int>(finger), position);
}

void Autopilot::lift(Finger finger) {
  engine_.input().scripted().lift(static_cast<int>(finger));
}

bool Autopilot::tapObject(const SceneObject& button) {
  const auto* rect = button.getComponent<RectTransform>();
  if (!rect) return false;
  const Vec4 area = rect->screenRect();
  press(Finger::Tap, {area.x + area.z * 0.5f, area.y + area.w * 0.5f});
  tapDown_ = true;
  return true;
}

void Autopilot::beforeFrame() {
  if (tapDown_) {
    lift(Finger::Tap);  // a tap lasts one frame
    tapDown_ = false;
    return;
  }
  watchForDeath();
  World& world = engine_.world();
  SceneObject* ship = world.findWithTag(game::tags::Player);
  const auto* controller = ship ? ship->getComponent<game::PlayerController>() : nullptr;
  const bool flying =
      controller && controller->isActiveAndEnabled() && !controller->isDying && !controller->isDead;
  if (!flying) {
    if (steering_) lift(Finger::Steer);
    if (boosting_) lift(Finger::Boost);
    steering_ = boosting_ = false;
    tapScreens();
    return;
  }
  framesOnScreen_ = 0;
  fly(*ship);
}

void Autopilot::watchForDeath() {
  SceneObject* ship = engine_.world().findWithTag(game::tags::Player);
  const auto* controller = ship ? ship->getComponent<game::PlayerController>() : nullptr;
  const bool dying = controller && controller->isDying;
  if (dying && !wasDying_) ++deaths_;
  wasDying_ = dying;
}

void Autopilot::tapScreens() {
  World& world = engine_.world();
  if (SceneObject* home = world.find(game::names::HomeScreen)) {
    (void)home;
    if (++framesOnScreen_ < kReadingFrames) return;
    press(Finger::Tap, {640.0f, 360.0f});  // any tap starts the run
    tapDown_ = true;
    framesOnScreen_ = 0;
    resumedThisRun_ = false;
    ++runs_;
    return;
  }
  if (!world.find(game::names::RetryUI)) return;
  if (++framesOnScreen_ < kReadingFrames) return;
  framesOnScreen_ = 0;
  if (SceneObject* resume = world.find("AdvertResume"); resume && !resumedThisRun_) {
    if (tapObject(*resume)) {
      resumedThisRun_ = true;
      ++resumes_;
      return;
    }
  }
  if (SceneObject* again = world.find("RetryButton"); again && tapObject(*again)) {
    resumedThisRun_ = false;
    ++runs_;
  }
}

void Autopilot::seeThreats(const Vec3& ship) {
  Physics::overlapBox({ship.x + kLookAhead * 0.5f, 2.0f, 0.0f},
                      {kLookAhead * 0.5f + 1.5f, 4.0f, 8.0f}, kIdentityRotation, nearby_);
  previousThreats_.swap(threats_);
  threats_.clear();
  const float frame = std::max(Time::deltaTime(), 1e-4f);
  for (Collider* collider : nearby_) {
    const SceneObject& object = collider->object();
    const bool coin = object.compareTag(game::tags::Coin);
    if (!isThreat(object) && !coin) continue;
    const Bounds box = collider->bounds();
    Threat threat;
    threat.collider = RefBase(collider);
    threat.center = box.center;
    threat.enemy = object.compareTag(game::tags::Enemy);
    threat.coin = coin;
    for (const Threat& seen : previousThreats_) {
      if (seen.collider == threat.collider) threat.velocity = (box.center - seen.center) / frame;
    }
    // When it is beside the ship (its span along x meeting the ship's) and which stretch of
    // the lane it covers meanwhile, within the look-ahead horizon.
    const float closing = -threat.velocity.x;
    const float front = box.min().x - (ship.x + kShipHalfLength);
    const float back = box.max().x - (ship.x - kShipHalfLength);
    if (back < 0.0f) continue;  // gone past
    float enter = 0.0f;
    float leave = kHorizon;
    if (closing > 0.1f) {
      enter = std::max(front, 0.0f) / closing;
      leave = std::min(back / closing, kHorizon);
    } else if (front > 0.0f) {
      enter = front / kAssumedClosing;  // slow or still: the stage brings it
      leave = std::min(back / kAssumedClosing, kHorizon);
    }
    if (enter > kHorizon) continue;
    threat.arrives = enter;
    const float zEnter = box.center.z + threat.velocity.z * enter;
    const float zLeave = box.center.z + threat.velocity.z * leave;
    threat.zLow = std::min(zEnter, zLeave) - box.extents.z;
    threat.zHigh = std::max(zEnter, zLeave) + box.extents.z;
    threats_.push_back(threat);
  }
}

float Autopilot::laneScore(float lane, const Vec3& ship) const {
  // Moving costs a little, and the way there counts as much as where it leads: threats close
  // by anywhere between the ship and the lane would be flown into on the way.
  float score = 0.03f * std::abs(lane - ship.z);
  const float pathLow = std::min(lane, ship.z) - kShipHalfWidth;
  const float pathHigh = std::max(lane, ship.z) + kShipHalfWidth;
  for (const Threat& threat : threats_) {
    const float soon = 1.0f / (1.0f + 4.0f * threat.arrives);
    const bool inLane = lane > threat.zLow - kShipHalfWidth && lane < threat.zHigh + kShipHalfWidth;
    const bool onTheWay = threat.zHigh > pathLow && threat.zLow < pathHigh;
    if (threat.coin) {
      if (inLane) score -= 0.5f * soon;
      continue;
    }
    if (inLane) score += 20.0f * soon;
    if (onTheWay && !inLane && threat.arrives < kCrossingTime) score += 12.0f * soon;
    // Distant enemies are worth lining up on: the guns fire straight ahead.
    if (threat.enemy && threat.arrives > kCrossingTime * 2.0f &&
        std::abs(lane - threat.center.z) < 0.5f) {
      score -= 0.2f;
    }
  }
  return score;
}

float Autopilot::chooseLane(const Vec3& ship) {
  seeThreats(ship);
  threatsAhead_ = 0;
  for (const Threat& threat : threats_) {
    if (!threat.coin) ++threatsAhead_;
  }
  float bestLane = lane_;
  float bestScore = laneScore(lane_, ship) - kStickToLane;  // no flip-flopping between lanes
  for (float lane = kLaneMin; lane <= kLaneMax + 1e-3f; lane += kLaneStep) {
    const float score = laneScore(lane, ship);
    if (score < bestScore) {
      bestScore = score;
      bestLane = lane;
    }
  }
  lane_ = bestLane;
  return bestLane;
}

void Autopilot::fly(SceneObject& ship) {
  const Camera* camera = Camera::main();
  if (!camera) return;
  const Vec3 position = ship.transform().position();
  const float lane = chooseLane(position);
  // The ship steers towards one unit ahead of the point under the finger.
  const Vec3 onPlane{kShipX - 1.0f, 2.0f, lane};
  Vec2 point = Vec2(camera->worldToScreenPoint(onPlane));
  // A finger held still does not steer, so it keeps moving a little while the ship travels.
  if (std::abs(position.z - lane) > 0.05f || std::abs(position.x - kShipX) > 0.05f) {
    point.x += (++wiggle_ % 2 == 0) ? 0.5f : -0.5f;
  }
  press(Finger::Steer, point);
  steering_ = true;

  // Boost with a full tank when the way ahead is clear; let go before it runs dry.
  const float tank = game::PlayerController::boostTank;
  const bool clearAhead = threatsAhead_ == 0;
  if (!boosting_ && tank >= 0.95f && clearAhead) {
    press(Finger::Boost, point + Vec2(300.0f, 0.0f));
    boosting_ = true;
  } else if (boosting_ && tank <= 0.2f) {
    lift(Finger::Boost);
    boosting_ = false;
  } else if (boosting_) {
    press(Finger::Boost, point + Vec2(300.0f, 0.0f));
  }
}

}  // namespace kv::app

namespace kv::app {

void Autopilot::report(RunSummary& summary) const {
  summary.add("runs", static_cast<long long>(runs_));
  summary.add("deaths", static_cast<long long>(deaths_));
  summary.add("resumes", static_cast<long long>(resumes_));
}

}  // namespace kv::app
