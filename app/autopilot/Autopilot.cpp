#include "app/autopilot/Autopilot.h"

#include <cmath>
#include <limits>

#include "app/RunSummary.h"
#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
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
// Threats closer than this are avoided; enemies further ahead are lined up on.
constexpr float kDangerAhead = 11.0f;
// Threats closer than this beside the way to a lane make the way dangerous.
constexpr float kCrossingAhead = 5.0f;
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

float Autopilot::laneScore(float lane, const Vec3& ship) const {
  // Moving costs a little, and the way there counts as much as where it leads: threats close
  // ahead anywhere between the ship and the lane would be flown into on the way.
  float score = 0.03f * std::abs(lane - ship.z);
  const float pathLow = std::min(lane, ship.z) - kShipHalfWidth;
  const float pathHigh = std::max(lane, ship.z) + kShipHalfWidth;
  for (Collider* collider : nearby_) {
    const SceneObject& object = collider->object();
    const Bounds box = collider->bounds();
    if (box.max().x < ship.x - 1.5f) continue;  // already behind
    const float ahead = box.min().x - ship.x;
    const float nearness = 1.0f / (1.0f + std::max(ahead, 0.0f));
    const bool inLane = lane > box.min().z - kShipHalfWidth && lane < box.max().z + kShipHalfWidth;
    const bool onTheWay = box.max().z > pathLow && box.min().z < pathHigh;
    if (isThreat(object)) {
      if (inLane && ahead < kDangerAhead) score += 20.0f * nearness;
      if (onTheWay && !inLane && ahead < kCrossingAhead) score += 12.0f * nearness;
      // Distant enemies are worth lining up on: the guns fire straight ahead.
      if (object.compareTag(game::tags::Enemy) && ahead >= kDangerAhead &&
          std::abs(lane - box.center.z) < 0.5f) {
        score -= 0.2f;
      }
    } else if (object.compareTag(game::tags::Coin) && inLane) {
      score -= 0.5f * nearness;
    }
  }
  return score;
}

float Autopilot::chooseLane(const Vec3& ship) {
  Physics::overlapBox({ship.x + kLookAhead * 0.5f, 2.0f, 0.0f},
                      {kLookAhead * 0.5f + 1.5f, 4.0f, 8.0f}, kIdentityRotation, nearby_);
  threatsAhead_ = 0;
  for (Collider* collider : nearby_) {
    if (isThreat(collider->object()) && collider->bounds().max().x >= ship.x - 1.0f) {
      ++threatsAhead_;
    }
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
