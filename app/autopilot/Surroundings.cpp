#include "app/autopilot/Surroundings.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/common/Tags.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBaby.h"
#include "game/stage/BlastDoor.h"
#include "game/stage/BlastDoorSwitch.h"
#include "game/stage/CoinCollect.h"
#include "game/stage/LeverLogic.h"

namespace kv::app {
namespace {

// The stretch looked at: from just behind the ship (what is passing it) to beyond the spawn
// points (x 15 to 24, the ship flying at about -5), across the lane (z -7 to 6) with what
// stands beside it, and up to where formations rain in from (height 10).
constexpr float kLookBehind = 3.0f;
constexpr float kLookAhead = 30.0f;
constexpr float kLookHalfWidth = 10.0f;
constexpr float kLookTop = 11.0f;

// The heights the ship's hull sweeps: it flies at 2 (hull from about 1.7 to 2.8), and its roll
// while steering dips a wing to about 1.1 and lifts the other to about 3.5. Ground enemies
// (up to 1.5) are in reach; shots of ground guns (below 1.05) and ground decals are not.
constexpr float kReachBottom = 1.05f;
constexpr float kReachTop = 3.6f;
// Collected coins rise by 2 above the ship's height, out of play.
constexpr float kCoinTop = 3.5f;

// A collider that moved further than this in one frame was put somewhere new (a pooled copy
// taken again), not flown there.
constexpr float kTeleportDistance = 1.5f;

const Name kUntagged{"Untagged"};
const Name kStage{"Stage"};

// What decides what a collider is: its object's tag, or the nearest tagged ancestor's (wall
// pieces carry their colliders on untagged children).
Name tagOf(const SceneObject& object) {
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    if (!(at->object().tag() == kUntagged)) return at->object().tag();
  }
  return kUntagged;
}

bool isIgnored(const SceneObject& object, Name tag) {
  using namespace game;
  // The touch surfaces and the ground are part of the stage, not in the way.
  const Name name = object.name();
  if (name == names::DragPlane || name == names::DragPlaneMask || name == kStage) return true;
  return tag == tags::Player || tag == tags::Projectile || tag == tags::Shield ||
         tag == tags::ScoreMarker || tag == tags::Prize;
}

float healthOf(const game::Enemy& enemy) {
  // Baby enemies die from any hit.
  if (enemy.object().getComponent<game::EnemyBaby>()) return 1.0f;
  // Before its first frame an enemy has not taken its health yet.
  return enemy.enemyHealthRemain > 0.0f ? enemy.enemyHealthRemain : enemy.enemyHealth;
}

// The switch of the blast door whose blocking collider this is, while it is still shut.
const game::BlastDoorSwitch* shutDoorSwitch(const Collider& collider) {
  const Transform* root = collider.object().transform().parent();
  if (!root || !root->object().getComponent<game::BlastDoor>()) return nullptr;
  const auto* lock = root->object().getComponentInChildren<game::BlastDoorSwitch>();
  return lock && !lock->didHit ? lock : nullptr;
}

}  // namespace

// A shut blast door is a wall across the lane but for the stretch in front of its switch: a
// shot there opens it, so that stretch is seen as something the guns can clear.
void Surroundings::splitAtSwitch(const Sighting& door, float switchZ) {
  const float reach = game::BlastDoorSwitch::kReach * 0.75f;
  const float low = door.centre.z - door.extents.z;
  const float high = door.centre.z + door.extents.z;
  auto piece = [&](float from, float to, bool opens) {
    if (!(to > from)) return;
    Sighting part = door;
    part.centre.z = (from + to) * 0.5f;
    part.extents.z = (to - from) * 0.5f;
    part.shootable = opens;
    part.health = opens ? 1.0f : 0.0f;
    part.stopsShots = !opens;
    sightings_.push_back(part);
  };
  piece(low, switchZ - reach, false);
  piece(std::max(low, switchZ - reach), std::min(high, switchZ + reach), true);
  piece(switchZ + reach, high, false);
}

void Surroundings::look(const Vec3& ship, float stageSpeed) {
  const Vec3 centre{ship.x + (kLookAhead - kLookBehind) * 0.5f, kLookTop * 0.5f, 0.0f};
  const Vec3 halfExtents{(kLookAhead + kLookBehind) * 0.5f, kLookTop * 0.5f, kLookHalfWidth};
  Physics::overlapBox(centre, halfExtents, kIdentityRotation, colliders_);
  previous_.swap(sightings_);
  sightings_.clear();
  previousCursor_ = 0;
  const float frame = Time::deltaTime();
  for (const Collider* collider : colliders_) {
    Sighting seen;
    if (!describe(*collider, seen)) continue;
    const Sighting* before = previousOf(seen.collider);
    const Vec3 moved = before ? seen.position - before->position : Vec3(0.0f);
    if (!before || glm::length(moved) > kTeleportDistance) {
      seen.velocity = {-stageSpeed, 0.0f, 0.0f};  // new here: assume it comes with the stage
    } else if (frame > 0.0f) {
      seen.velocity = moved / frame;
    } else {
      seen.velocity = before->velocity;  // paused: it keeps its last motion
    }
    if (const game::BlastDoorSwitch* lock = shutDoorSwitch(*collider)) {
      splitAtSwitch(seen, lock->transform().position().z);
    } else {
      sightings_.push_back(seen);
    }
  }
}

bool Surroundings::describe(const Collider& collider, Sighting& out) const {
  using namespace game;
  const SceneObject& object = collider.object();
  const Name tag = tagOf(object);
  // The lever's reach is harmless, though it stands on an obstacle.
  if (isIgnored(object, tag) || object.getComponent<LeverLogic>()) return false;
  const Bounds box = collider.bounds();
  out.collider = RefBase(&collider);
  out.position = object.transform().position();
  out.centre = box.center;
  out.extents = box.extents;
  if (tag == tags::Coin) {
    const auto* coin = object.getComponent<CoinCollect>();
    out.kind = Sighting::Kind::Coin;
    return box.center.y < kCoinTop && !(coin && coin->isCollected);
  }
  // Enemies are always in the way: air enemies above the ship's height are raining into place
  // at it, and ground enemies hop and squash up to it.
  const bool enemy = tag == tags::Enemy;
  const bool inReach = box.max().y > kReachBottom && box.min().y < kReachTop;
  if (!inReach && !enemy) return false;
  if (enemy || tag == tags::EnemyShot || tag == tags::Obstacle || tag == tags::Pole ||
      tag == tags::Wall) {
    out.kind = Sighting::Kind::Hazard;
    out.ballistic = tag == tags::EnemyShot;
    out.stopsShots = tag == tags::Obstacle || tag == tags::Pole;
    if (const auto* target = enemy ? object.getComponentInParent<Enemy>() : nullptr) {
      out.shootable = true;
      out.health = healthOf(*target);
    }
    return true;
  }
  // Anything else solid pushes the ship (and a ship pushed off the screen is lost); what is
  // not solid is a powerup.
  out.kind = collider.isTrigger ? Sighting::Kind::Pickup : Sighting::Kind::Hazard;
  return true;
}

const Sighting* Surroundings::previousOf(const RefBase& collider) {
  // Both lists follow the physics' stable order, so the search resumes where it last matched.
  for (std::size_t step = 0; step < previous_.size(); ++step) {
    const std::size_t at = (previousCursor_ + step) % previous_.size();
    if (previous_[at].collider == collider) {
      previousCursor_ = at + 1;
      return &previous_[at];
    }
  }
  return nullptr;
}

}  // namespace kv::app
