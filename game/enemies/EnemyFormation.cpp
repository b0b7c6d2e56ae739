/*
 * Takes a formation from its first pooled copy to its removal. Derived classes find the spawner
 * and the ship, draw copies with request or copy, adopt each one and then call Enter, which sizes
 * arrivals_ to match enemies, so adopting has to be finished by then. An arrival is a finished
 * entry or a member lost to another formation mid-entry; when enterCompleteCount reaches the size
 * of enemies, the members still here start to bounce and scroll. Being an active child, not being
 * listed in enemies, decides who still belongs.
 */
#include "game/enemies/EnemyFormation.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/Tags.h"
#include "game/common/UInt16Codec.h"
#include "game/effects/BounceSquishHelper.h"
#include "game/enemies/ObjectPooler.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"
#include "game/stage/GenericObstacleMove.h"

namespace game {
namespace {

const kv::Name kAirSpawnPoint{"Air Enemy Spawn Point"};
const kv::Name kGroundSpawnPoint{"Ground Enemy Spawn Point"};
constexpr float kMemberScale = 0.5f;
// Units a member slides towards negative x, so it is adopted that far right of its final place:
// local x 12 ends at 7.
constexpr float kEntryDistance = 5.0f;
constexpr float kEntryHeight = 10.0f;

void setStageMovement(kv::SceneObject& member, bool moving) {
  if (auto* move = member.getComponent<GenericObstacleMove>()) move->setEnabled(moving);
}

}  // namespace

void EnemyFormation::describe(kv::FieldList& fields) {
  fields.KV_FIELD(spawner)
      .KV_FIELD(effectMode)
      .KV_FIELD(spawnLocation)
      .KV_FIELD(enemyPattern)
      .KV_FIELD(entryStyle)
      .KV_FIELD(enemyVariation)
      .KV_FIELD(enemies)
      .KV_FIELD(pc)
      .KV_FIELD(enterCompleteCount)
      .KV_METHOD(Enter)
      .KV_METHOD(EnterCompleteFormation)
      .KV_METHOD(DestroyIfEmpty);
}

kv::Name EnemyFormation::spawnPointName(SpawnLocation location) {
  switch (location) {
    case SpawnLocation::Ground:
      return kGroundSpawnPoint;
    case SpawnLocation::Coin:
      return names::CoinSpawnPoint;
    case SpawnLocation::Air:
      break;
  }
  return kAirSpawnPoint;
}

void EnemyFormation::onEnable() {
  invokeRepeating(&EnemyFormation::DestroyIfEmpty, 2.0f, 2.0f);
}

void EnemyFormation::DestroyIfEmpty() {
  if (transform().childCount() == 0) world().destroy(&object());
}

void EnemyFormation::findSpawner() {
  spawner = kv::Ref<kv::SceneObject>(world().find(spawnPointName(spawnLocation)));
}

void EnemyFormation::findPlayer() {
  pc = kv::Ref<PlayerController>(findShipController(world()));
}

kv::SceneObject* EnemyFormation::request(std::string_view withName, std::string_view level) {
  kv::SceneObject* point = spawner.get();
  ObjectPooler* pool = point ? point->getComponent<ObjectPooler>() : nullptr;
  return pool ? pool->GetPooledObject(withName, level) : nullptr;
}

// An index past the end, or an entry whose object is gone, gives an empty name and so asks for any
// type of the level.
kv::SceneObject* EnemyFormation::copy(std::size_t k, std::string_view level) {
  const kv::SceneObject* model = k < enemies.size() ? enemies[k].get() : nullptr;
  return request(model ? model->name().view() : std::string_view{}, level);
}

// Negative indices are allowed: with four entries, -1 and 4 both ask for any type, while 3 copies
// the last member.
kv::SceneObject* EnemyFormation::copyOrAny(int k, std::string_view level) {
  return k >= 0 && static_cast<std::size_t>(k) < count() ? copy(static_cast<std::size_t>(k), level)
                                                         : request({}, level);
}

// The order matters. The former formation is told while the copy is still its child and the entry
// tween still runs; reparenting or cancelling first would lose that arrival. The scale is local to
// the new parent, so it follows the parenting, and the world position comes last so that no
// earlier step can shift it.
void EnemyFormation::adopt(kv::SceneObject& member, const kv::Vec3& worldPosition) {
  enemies.emplace_back(&member);
  kv::Transform& t = member.transform();
  if (const kv::Transform* previous = t.parent()) {
    if (auto* formation = previous->object().getComponent<EnemyFormation>()) {
      formation->handOver(member, *this);
    }
  }
  t.setRotation(kv::kIdentityRotation);
  t.setParent(&transform(), true);
  t.setLocalScale(kv::Vec3(kMemberScale));
  setStageMovement(member, false);
  // A copy that served a formation which was switched off mid-entry, or died during it, may
  // still carry that entry's tweens; they must not move it, or report its arrival, here.
  kv::TweenSystem::current().cancel(member);
  member.setActive(true);
  t.setPosition(worldPosition);
}

int EnemyFormation::variation() {
  if (enemyVariation >= 1) return enemyVariation;
  if (!variationReported_) {
    variationReported_ = true;
    kv::log::error("Formation \"" + object().name().str() +
                   "\" has an enemyVariation of 0; it must be at least 1 and is taken as 1");
  }
  return 1;
}

// Falls back to 1 without a ship or with a speed that is not positive, so times divided by it stay
// finite. Speed 30 over a minimum of 20 gives 1.5, and a one-second slide takes about 0.67 s.
float EnemyFormation::speedRatio() const {
  const PlayerController* ship = pc.get();
  if (!ship || ship->flightSpeed <= 0.0f || ship->flightSpeedMin <= 0.0f) return 1.0f;
  return ship->flightSpeed / ship->flightSpeedMin;
}

void EnemyFormation::Enter() {
  enterCompleteCount = 0;
  arrivals_.assign(enemies.size(), 0);
  kv::TweenSystem& tweens = kv::TweenSystem::current();
  const kv::Ref<EnemyFormation> self(this);
  // Indexing, not iterating: a None entry completes the formation inside this loop.
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    kv::SceneObject* member = enemies[i].get();
    if (!member) continue;
    const kv::Ref<kv::SceneObject> arriving(member);
    // Holds references, not raw pointers: if the formation or the member is gone when the tween
    // ends, the arrival is dropped.
    auto arrived = [self, arriving] {
      EnemyFormation* formation = self.get();
      kv::SceneObject* enemy = arriving.get();
      if (formation && enemy) formation->EnterComplete(*enemy);
    };
    kv::Transform& t = member->transform();
    const float r = speedRatio();
    switch (entryStyle) {
      case EntryStyle::Individual:
        // Members start 0.05 s apart in list order, so the eleventh waits 0.5 s; flight speed
        // shortens the slide but not these gaps.
        arrivals_[i] = tweens.moveLocalX(*member, t.localPosition().x - kEntryDistance, 1.0f / r)
                           .ease(kv::Ease::OutSine)
                           .delay(static_cast<float>(i) * 0.05f)
                           .onComplete(arrived)
                           .id();
        break;
      case EntryStyle::SweepFromSide: {
        kv::Vec3 spread = t.position();
        // Spreads the members sideways, to close in again during the slide: with the formation at
        // z 0, unturned and unscaled, a member at z 2 starts at 6 and returns to 2.
        spread.z *= 3.0f;
        t.setPosition(spread);
        arrivals_[i] = tweens.moveLocalX(*member, t.localPosition().x - kEntryDistance, 1.0f / r)
                           .ease(kv::Ease::OutSine)
                           .delay(0.5f / r)
                           .onComplete(arrived)
                           .id();
        // Runs alongside the x slide but reports nothing, or the member would count as two
        // arrivals.
        tweens.moveLocalZ(*member, t.localPosition().z / 3.0f, 1.0f / r)
            .ease(kv::Ease::OutSine)
            .delay(0.5f / r);
        break;
      }
      case EntryStyle::RainFromAbove:
        t.setPosition({t.localPosition().x - 2.0f, kEntryHeight, t.position().z});
        arrivals_[i] = tweens.moveLocalY(*member, 0.0f, 1.5f / r)
                           .ease(kv::Ease::OutSine)
                           .delay(kv::Random::range(0.0f, 2.0f) * 0.1f / r)
                           .onComplete(arrived)
                           .id();
        break;
      case EntryStyle::FrontToBackFromAbove: {
        // Read before the move, as the start position and the wait both use the assembled x: at
        // speed ratio 1, x 0 waits 0.25 s and x 4 waits 0.75 s.
        const float x = t.localPosition().x;
        t.setPosition({x - 2.0f, kEntryHeight, t.position().z});
        // Rows further back land later.
        arrivals_[i] = tweens.moveLocalY(*member, 0.0f, 1.5f / r)
                           .ease(kv::Ease::OutSine)
                           .delay((x * 0.125f + 0.25f) / r)
                           .onComplete(arrived)
                           .id();
        break;
      }
      case EntryStyle::None:
      default:
        EnterComplete(*member);
        break;
    }
  }
}

void EnemyFormation::EnterComplete(kv::SceneObject& enemy) {
  kv::Vec3 local = enemy.transform().localPosition();
  local.y = 0.0f;
  enemy.transform().setLocalPosition(local);
  countArrival();
}

void EnemyFormation::countArrival() {
  ++enterCompleteCount;
  // Testing for equality completes the formation on the last arrival alone: with five entries, on
  // the fifth.
  if (enterCompleteCount == static_cast<int>(enemies.size())) EnterCompleteFormation();
}

// Called from the taker's adopt. The isRunning test skips an entry that has already reported,
// which would otherwise count twice. If four of five members have landed and the fifth is taken,
// the count becomes 5 and the four start moving.
void EnemyFormation::handOver(kv::SceneObject& member, const EnemyFormation& taker) {
  if (&taker == this) return;
  kv::TweenSystem& tweens = kv::TweenSystem::current();
  for (std::size_t i = 0; i < arrivals_.size() && i < enemies.size(); ++i) {
    if (enemies[i].get() != &member || !tweens.isRunning(arrivals_[i])) continue;
    tweens.cancel(arrivals_[i]);
    arrivals_[i] = 0;
    countArrival();
  }
}

bool EnemyFormation::isMember(const kv::SceneObject& object) const {
  return object.activeInHierarchy() && object.transform().parent() == &transform();
}

void EnemyFormation::EnterCompleteFormation() {
  for (const kv::Ref<kv::SceneObject>& entry : enemies) {
    kv::SceneObject* member = entry.get();
    // A member killed on the way in, or already serving another formation, is left alone.
    if (!member || !isMember(*member)) continue;
    const auto* settings = member->getComponent<BounceSquishHelper>();
    // Added with its mode, the bounce starts at once.
    if (!settings || settings->accepts(effectMode)) member->addComponent<BounceSquish>(effectMode);
    setStageMovement(*member, true);
  }
}

// One enabled renderer on screen is enough to keep the formation. The test cannot tell a formation
// that has left the screen from one that has not reached it yet, so callers must choose when to
// ask.
void EnemyFormation::checkIsEmpty() {
  if (transform().childCount() == 0) {
    world().destroy(&object());
    return;
  }
  renderers_.clear();
  object().getComponentsInChildren(renderers_);
  for (const kv::Renderer* renderer : renderers_) {
    if (renderer->enabled() && renderer->isVisible()) return;
  }
  object().setActive(false);
}

// Walks the children, not enemies, so a copy that now belongs to another formation stays on.
// Disabling and destroying both come here; the activeSelf test lets a second pass skip members
// already off.
void EnemyFormation::releaseMembers() {
  kv::Transform& t = transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    kv::SceneObject& member = t.child(i)->object();
    if (member.activeSelf()) member.setActive(false);
  }
}

// Members still alive go back to their pools as free copies; their own disable handling
// makes them fresh for their next use.
void EnemyFormation::onDisable() {
  releaseMembers();
}
void EnemyFormation::onDestroy() {
  releaseMembers();
}

}  // namespace game
