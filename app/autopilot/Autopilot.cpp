#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/RunSummary.h"
#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Tags.h"
#include "game/run/EngineEquip.h"
#include "game/run/PlayerController.h"
#include "game/run/SpeedBoost.h"
#include "game/stage/PowerupInvincible.h"

namespace kv::app {
namespace {

// How long the home and retry screens are looked at before a button is tapped, in frames.
constexpr int kReadingFrames = 60;

// Where the ship is kept along x: where a run puts it, with the whole screen ahead of it.
constexpr float kHomeX = -5.0f;
// The ship flies at height 2, on the drag plane; it steers to one unit ahead of the finger.
constexpr float kFlightHeight = 2.0f;
constexpr float kTargetAheadOfFinger = 1.0f;
// A finger held still does not steer, so it keeps moving by this much (pixels) while the ship
// is away from its target.
constexpr float kWiggle = 0.5f;
constexpr float kOnTarget = 0.05f;
// The boost finger rests to the right of the steering finger.
const Vec2 kBoostFingerOffset{300.0f, 0.0f};

// The boost tank: the gauge shows it full from here (the game fills it to 1), and at or below
// the empty mark the game ends the boost.
constexpr float kFullTank = 0.95f;
constexpr float kEmptyTank = 0.1f;
// Boosting out of a corner: when every lane leads into a crash this soon and the tank holds
// enough for about half a second of boost, a boost (the ship cannot be hurt) carries it through.
constexpr float kCorneredWithin = 0.35f;
constexpr float kEscapeTank = 0.25f;
// The boost is let go once the tank runs low and the lane stays clear this long afterwards,
// so that the ship is not left inside something when it can be hurt again.
constexpr float kLetGoTank = 0.3f;
constexpr float kClearAfterBoost = 1.0f;
// A shield is shown until two seconds before it ends: while it shows, that long is sure.
constexpr float kShieldSureFor = 2.0f;
// Where shots leave the screen, a little inside its right edge; the edge as documented when no
// camera can tell.
constexpr float kShotSize = 0.3f;
constexpr float kScreenRightEdgeX = 14.0f;

}  // namespace

Autopilot::Autopilot(Engine& engine, bool flying) : engine_(engine), flying_(flying) {}

void Autopilot::setFlying(bool flying) {
  if (flying_ && !flying) {
    liftFingers();
    if (tapDown_) lift(Finger::Tap);
    tapDown_ = false;
  }
  flying_ = flying;
}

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
  if (!flying_) return;
  if (tapDown_) {
    lift(Finger::Tap);  // a tap lasts one frame
    tapDown_ = false;
    return;
  }
  watchForDeath();
  game::PlayerController* ship = flyingShip();
  if (!ship) {
    liftFingers();
    tapScreens();
    return;
  }
  framesOnScreen_ = 0;
  fly(*ship);
}

game::PlayerController* Autopilot::flyingShip() const {
  World& world = engine_.world();
  // Behind the home screen the ship is the game's to fly; its play button starts a run.
  if (world.find(game::names::HomeScreen)) return nullptr;
  SceneObject* ship = world.findWithTag(game::tags::Player);
  auto* controller = ship ? ship->getComponent<game::PlayerController>() : nullptr;
  if (!controller || !controller->isActiveAndEnabled() || controller->isDying ||
      controller->isDead) {
    return nullptr;
  }
  return controller;
}

void Autopilot::watchForDeath() {
  SceneObject* ship = engine_.world().findWithTag(game::tags::Player);
  const auto* controller = ship ? ship->getComponent<game::PlayerController>() : nullptr;
  const bool dying = controller && controller->isDying;
  if (dying && !wasDying_) ++deaths_;
  wasDying_ = dying;
}

void Autopilot::liftFingers() {
  if (steering_) lift(Finger::Steer);
  if (boosting_) lift(Finger::Boost);
  steering_ = boosting_ = false;
  planner_.forget();
}

void Autopilot::tapScreens() {
  World& world = engine_.world();
  if (world.find(game::names::HomeScreen)) {
    if (++framesOnScreen_ < kReadingFrames) return;
    SceneObject* play = world.find("PlayButton");
    if (!play || !tapObject(*play)) return;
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

void Autopilot::fly(game::PlayerController& ship) {
  const ShipState state = readShip(ship);
  surroundings_.look(state.position, state.stageSpeed);
  guns_.inspect(ship.object());
  const LanePlan plan = planner_.plan(surroundings_.sightings(), guns_, state);
  steerTo(plan.lane);
  decideBoost(plan, state);
}

ShipState Autopilot::readShip(const game::PlayerController& ship) {
  const SceneObject& hull = ship.object();
  ShipState state;
  state.position = hull.transform().position();
  // The collider is switched off while boosting; its box is kept from when it was on.
  if (const auto* collider = hull.getComponent<Collider>(); collider && collider->enabled()) {
    hullHalfSize_ = collider->bounds().extents;
  }
  state.halfSize = hullHalfSize_;
  state.stageSpeed = ship.flightSpeed;
  state.reachX = shotReach();
  if (hull.getComponent<game::SpeedBoost>()) {
    const auto* engine = hull.getComponent<game::EngineEquip>();
    const float drainPerFrame = engine ? engine->BoostDrainRate : 0.0f;
    // The tank drains by the same amount every frame, whatever the frame's length.
    const float framesLeft = drainPerFrame > 0.0f
                                 ? (game::PlayerController::boostTank - kEmptyTank) / drainPerFrame
                                 : 0.0f;
    state.invincibleFor = std::max(0.0f, framesLeft) * Time::deltaTime();
  } else if (const auto* shield = hull.getComponent<game::PowerupInvincible>();
             shield && shield->shield) {
    state.invincibleFor = kShieldSureFor;
  }
  return state;
}

float Autopilot::shotReach() const {
  const Camera* camera = Camera::main();
  if (!camera) return kScreenRightEdgeX;
  const float origin = camera->worldToScreenPoint({0.0f, kFlightHeight, 0.0f}).x;
  const float pixelsPerUnit = camera->worldToScreenPoint({1.0f, kFlightHeight, 0.0f}).x - origin;
  if (pixelsPerUnit <= 0.0f) return kScreenRightEdgeX;
  const auto width = static_cast<float>(engine_.render().screenSize().x);
  return (width - origin) / pixelsPerUnit - kShotSize;
}

void Autopilot::steerTo(float lane) {
  const Camera* camera = Camera::main();
  if (!camera) return;
  const Vec3 target{kHomeX - kTargetAheadOfFinger, kFlightHeight, lane};
  Vec2 point = Vec2(camera->worldToScreenPoint(target));
  SceneObject* ship = engine_.world().findWithTag(game::tags::Player);
  const Vec3 at = ship ? ship->transform().position() : Vec3(0.0f);
  if (std::abs(at.z - lane) > kOnTarget || std::abs(at.x - kHomeX) > kOnTarget) {
    point.x += (++wiggle_ % 2 == 0) ? kWiggle : -kWiggle;
  }
  press(Finger::Steer, point);
  steeringPoint_ = point;
  steering_ = true;
}

void Autopilot::decideBoost(const LanePlan& plan, const ShipState& ship) {
  const float tank = game::PlayerController::boostTank;
  if (!boosting_) {
    if (!game::PlayerController::CanBoost) return;
    const bool fullAndClear = tank >= kFullTank && plan.crashIn == LanePlan::kNoCrash;
    const bool cornered = plan.crashIn < kCorneredWithin && tank >= kEscapeTank;
    if (!fullAndClear && !cornered) return;
    boosting_ = true;
  } else if (tank <= kEmptyTank || (tank <= kLetGoTank && mayLetGoOfBoost(plan, ship))) {
    lift(Finger::Boost);
    boosting_ = false;
    return;
  }
  press(Finger::Boost, steeringPoint_ + kBoostFingerOffset);
}

bool Autopilot::mayLetGoOfBoost(const LanePlan& plan, ShipState ship) {
  ship.invincibleFor = 0.0f;
  return planner_.crashIn(plan.lane, surroundings_.sightings(), guns_, ship) > kClearAfterBoost;
}

void Autopilot::report(RunSummary& summary) const {
  summary.add("runs", static_cast<long long>(runs_));
  summary.add("deaths", static_cast<long long>(deaths_));
  summary.add("resumes", static_cast<long long>(resumes_));
}

}  // namespace kv::app
