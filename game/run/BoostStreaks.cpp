#include "game/run/BoostStreaks.h"

#include <algorithm>
#include <cstdlib>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/common/ComponentHelper.h"
#include "game/common/Tags.h"
#include "game/run/ShipSpeed.h"
#include "game/run/SpeedBoost.h"

namespace game {
namespace {

// Streaks keep clear of the top and bottom edges, where the head-up display sits.
constexpr float kUsedHeight = 0.9f;
// Where the view's depth is unknown (no ship yet), roughly where the game is played.
constexpr float kDefaultDepth = 40.0f;
// A camera looking down less steeply than this has no floor to lay the streaks on: they stand
// behind the ship instead.
constexpr float kLeastDownwardLook = 0.1f;

}  // namespace

void BoostStreaks::describe(kv::FieldList& fields) {
  fields.KV_FIELD(streakTemplate)
      .KV_FIELD(burstStreakTemplate)
      .KV_FIELD(boostCount)
      .KV_FIELD(burstCount)
      .KV_FIELD(boostSpeed)
      .KV_FIELD(burstSpeed)
      .KV_FIELD(minLength)
      .KV_FIELD(maxLength)
      .KV_FIELD(burstLengthScale)
      .KV_FIELD(minThickness)
      .KV_FIELD(maxThickness)
      .KV_FIELD(belowShip);
}

void BoostStreaks::start() {
  kv::SceneObject* camera = world().find(names::Camera);
  kv::Resources& resources = kv::Resources::current();
  const kv::SceneObject* look = resources.loadTemplate(streakTemplate);
  const kv::SceneObject* burstLook = resources.loadTemplate(burstStreakTemplate);
  if (!camera || !look || !burstLook) return;  // a missing template is reported by the loader
  transform().setParent(&camera->transform(), false);
  transform().setLocalPosition(kv::Vec3(0.0f));
  transform().setLocalRotation(kv::kIdentityRotation);
  transform().setLocalScale(kv::Vec3(1.0f));
  const int pool = std::max({boostCount, burstCount, 0});
  streaks_.reserve(static_cast<std::size_t>(pool));
  for (int i = 0; i < pool; ++i) {
    kv::SceneObject* streak =
        world().instantiate(i < boostCount ? *look : *burstLook, &transform());
    streak->setActive(false);
    streaks_.push_back({kv::Ref<kv::SceneObject>(streak)});
  }
}

BoostStreaks::Speed BoostStreaks::shipSpeed() {
  if (!ship_) ship_ = kv::Ref<kv::SceneObject>(world().findWithTag(tags::Player));
  const kv::SceneObject* ship = ship_.get();
  if (!ship || !ship->activeInHierarchy()) return Speed::None;
  if (hasSpeedPowerup(*ship)) return Speed::Burst;
  const SpeedBoost* boost = ship->getComponent<SpeedBoost>();
  return boost && boost->isBoosting() ? Speed::Boost : Speed::None;
}

int BoostStreaks::wanted() const {
  switch (speed_) {
    case Speed::Boost:
      return boostCount;
    case Speed::Burst:
      return burstCount;
    case Speed::None:
      break;
  }
  return 0;
}

int BoostStreaks::streaksUnderWay() const {
  return static_cast<int>(std::count_if(streaks_.begin(), streaks_.end(), [](const Streak& s) {
    const kv::SceneObject* object = s.object.get();
    return object && object->activeSelf();
  }));
}

void BoostStreaks::update() {
  if (streaks_.empty()) return;
  const Speed now = shipSpeed();
  // A speed that has just begun fills the whole view at once rather than sending its first
  // streaks in from the edge.
  const bool begun = speed_ == Speed::None && now != Speed::None;
  speed_ = now;
  if (const kv::Camera* view = transform().parent()->object().getComponent<kv::Camera>()) {
    halfHeight_ = view->orthographicSize;
    halfWidth_ = view->orthographicSize * view->aspect();
  }
  const float step = kv::Time::deltaTime();
  const int count = wanted();
  for (int i = 0; i < static_cast<int>(streaks_.size()); ++i) {
    Streak& streak = streaks_[static_cast<std::size_t>(i)];
    kv::SceneObject* object = streak.object.get();
    if (!object) continue;
    if (object->activeSelf()) {
      streak.x -= streak.speed * step;
      kv::Vec3 at = object->transform().localPosition();
      at.x = streak.x;
      object->transform().setLocalPosition(at);
      if (streak.x + streak.length * 0.5f < -halfWidth_) object->setActive(false);
    }
    if (!object->activeSelf() && i < count) {
      const float from = begun ? -halfWidth_ : halfWidth_;
      launch(streak, from + random(0.0f, halfWidth_ * 1.5f));
    }
  }
}

void BoostStreaks::launch(Streak& streak, float x) {
  const bool burst = speed_ == Speed::Burst;
  streak.length = random(minLength, maxLength) * (burst ? burstLengthScale : 1.0f);
  streak.speed = (burst ? burstSpeed : boostSpeed) * random(0.8f, 1.2f);
  streak.x = x + streak.length * 0.5f;

  kv::SceneObject& object = *streak.object.get();
  const float y = random(-halfHeight_, halfHeight_) * kUsedHeight;
  object.transform().setLocalPosition({streak.x, y, depthBelowShip(streak.x, y)});
  // Thicker streaks show more of their glow: brighter, as if nearer.
  object.transform().setLocalScale({streak.length, random(minThickness, maxThickness), 1.0f});
  object.setActive(true);
}

// How far along the view the line through (x, y) of the view meets the level `belowShip` under
// the ship: the streaks lie flat under the ship, so that the hull and everything flying with it
// are drawn over them, and above the ground, which would hide them.
float BoostStreaks::depthBelowShip(float x, float y) const {
  const kv::SceneObject* ship = ship_.get();
  if (!ship) return kDefaultDepth;
  const kv::Transform& eye = *transform().parent();
  const kv::Vec3 shipAt = ship->transform().position();
  const kv::Vec3 forward = eye.forward();
  if (forward.y > -kLeastDownwardLook) {
    return glm::dot(shipAt - eye.position(), forward) + belowShip;
  }
  const kv::Vec3 onView = eye.position() + eye.right() * x + eye.up() * y;
  return (shipAt.y - belowShip - onView.y) / forward.y;
}

float BoostStreaks::random(float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random_);
}

}  // namespace game
