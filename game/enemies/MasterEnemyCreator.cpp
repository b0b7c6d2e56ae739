/*
 * Runs the spawn rhythm of a run. A routine started in onEnable alternates between
 * markerOrDecoration and RandomSpawn, half a SpawnTime apart. RandomSpawn picks a kind, refreshes
 * the level name and passes the request to a spawner found by its object name; a missing spawner
 * just means nothing appears. Stage progress gates the spawns, and the level name set there is
 * also used by the companion, gun and decoration methods.
 */
#include "game/enemies/MasterEnemyCreator.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/effects/BounceSquish.h"
#include "game/effects/BounceSquishHelper.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/FormationSpawner.h"
#include "game/enemies/RunLevel.h"
#include "game/stage/CoinFormationSpawner.h"
#include "game/stage/GenericObstacleCreator.h"
#include "game/stage/StageColours.h"
#include "game/stage/StageProgress.h"
#include "game/stage/WallObstacleCreator.h"

namespace game {
namespace {

const kv::Name kFormationSpawner{"Formation Spawner"};
const kv::Name kGroundObstacleSpawn{"Ground Obstacle Spawn"};
const kv::Name kAirSpawnStandalone{"Air Spawn Standalone"};
const kv::Name kGroundSpawnStandalone{"Ground Spawn Standalone"};
const kv::Name kDecorationSpawn{"Decoration Spawn"};
const kv::Name kGroundDecalSpawn{"Ground Decal Spawn"};
const kv::Name kUntagged{"Untagged"};
// The one ground enemy that fires missiles of its own and gets no gun.
const kv::Name kMissileLauncher{"misslelauncher_lvl1"};
const char* const kBabyLevel = "Level2.5";

constexpr float kWindowFrom = -33.0f;
constexpr float kWindowTo = 25.0f;

// One shared list, so its memory is reused between calls. Its contents count only until the next
// use.
std::vector<kv::Renderer*>& renderersScratch() {
  static std::vector<kv::Renderer*> renderers;
  return renderers;
}

}  // namespace

void MasterEnemyCreator::describe(kv::FieldList& fields) {
  // Seconds between spawns: at 0 the director would spawn every frame.
  fields.KV_FIELD(SpawnTime)
      .range(0.1, 60)
      .KV_FIELD(stage)
      .KV_FIELD(spawned)
      .KV_FIELD(level)
      .KV_FIELD(LastGen)
      .KV_METHOD(RandomSpawn)
      .KV_METHOD(DecoSpawn)
      .KV_METHOD(DecalSpawn);
}

void MasterEnemyCreator::onEnable() {
  // One rhythm only: enabling the behaviour again while its object stayed active restarts it.
  if (routine_) stopRoutine(routine_);
  routine_ = startRoutine(RandomSpawnGen());
  // The routine opens with a wait, so this lookup normally comes before its first use of the
  // stage.
  stage = kv::Ref<kv::SceneObject>(world().find(names::Stage));
}

kv::Routine MasterEnemyCreator::RandomSpawnGen() {
  for (;;) {
    // SpawnTime is read again for the second half, so a change can stretch or shorten a cycle
    // already under way. At 1.8 the marker or decoration step comes after 0.9 seconds and the
    // spawn 0.9 seconds later.
    co_await kv::WaitSeconds{SpawnTime * 0.5f};
    markerOrDecoration();
    co_await kv::WaitSeconds{SpawnTime * 0.5f};
    RandomSpawn();
  }
}

void MasterEnemyCreator::markerOrDecoration() {
  if (kv::SceneObject* marker = world().findWithTag(tags::ScoreMarker)) {
    kv::Vec3 at = marker->transform().position();
    // Only x is taken from the director; the marker keeps its height and its place across the
    // lane.
    at.x = transform().position().x;
    marker->transform().setPosition(at);
    // Dropping the tag keeps the next cycle from finding this marker and moving it again.
    marker->setTag(kUntagged);
  } else if (kv::Random::value() > 0.7f) {
    // With value() spread evenly from 0 to 1, a cycle without a marker brings a decal about 15% of
    // the time, a decoration about 15%, and nothing in the other 70%.
    if (kv::Random::value() > 0.5f) {
      DecalSpawn();
    } else {
      DecoSpawn();
    }
  }
}

std::optional<float> MasterEnemyCreator::progress() {
  // Enabled while its scene is still being switched on, the director may have looked before
  // the stage was there.
  if (!stage) stage = kv::Ref<kv::SceneObject>(world().find(names::Stage));
  const kv::SceneObject* ground = stage.get();
  // No stage and a stage without a progress value both end as nullopt, which the two checks below
  // treat as closed.
  return ground ? stageProgress(*ground) : std::nullopt;
}

bool MasterEnemyCreator::stageWindowOpen() {
  // Without a stage there is nothing to time the spawns against.
  const std::optional<float> p = progress();
  // Both ends are included, so a progress of exactly 25 is still open here, while
  // stageBeforeUpperLimit already refuses it.
  return p && *p >= kWindowFrom && *p <= kWindowTo;
}

bool MasterEnemyCreator::stageBeforeUpperLimit() {
  const std::optional<float> p = progress();
  return p && *p < kWindowTo;
}

void MasterEnemyCreator::RandomSpawn() {
  // With LastGen at its default of 0, the first spawn is never kind 0.
  int kind = kv::Random::range(0, 6);
  while (kind == LastGen) kind = kv::Random::range(0, 6);
  // Leaving here keeps LastGen, level and spawned as they were; the kind just drawn is dropped.
  if (!stageWindowOpen()) return;
  level.assign(RunLevel::current());
  // Cleared first, so a kind that makes nothing does not leave the previous object in spawned.
  spawned = {};
  switch (kind) {
    case 0: {
      auto* formations = findComponent<FormationSpawner>(world(), kFormationSpawner);
      kv::SceneObject* formation = formations ? formations->Create(level, false) : nullptr;
      spawned = kv::Ref<kv::SceneObject>(formation);
      // No formation, no companion: the obstacle is only drawn for once there is something to
      // accompany.
      if (!formation) break;
      if (kv::SceneObject* obstacle = FlipCoinObstacle()) {
        // The formation keeps to the middle of the lane, clear of the obstacle behind it.
        const kv::Vec3 at = formation->transform().position();
        formation->transform().setPosition({at.x - 2.0f, at.y, 0.0f});
        obstacle->transform().translate({4.0f, 0.0f, 0.0f});
      }
      break;
    }
    case 1:
    case 2: {
      auto* creator = findComponent<GenericObstacleCreator>(
          world(), kind == 1 ? kAirSpawnStandalone : kGroundSpawnStandalone);
      const bool air = kind == 1;
      kv::SceneObject* enemy =
          creator ? creator->Create(
                        level,
                        [this, air](kv::SceneObject& go) {
                          // Enemies that carry a BounceSquishHelper get their movement effect from
                          // its effectMode; others get none.
                          if (const auto* settings = go.getComponent<BounceSquishHelper>()) {
                            go.addComponent<BounceSquish>(settings->effectMode);
                          }
                          // The missile launcher exception applies to ground enemies only; each
                          // air enemy goes through AddEnemyShot.
                          if (air || go.name() != kMissileLauncher) AddEnemyShot(go);
                        })
                  : nullptr;
      spawned = kv::Ref<kv::SceneObject>(enemy);
      if (!enemy) break;
      if (kv::SceneObject* obstacle = FlipCoinObstacle()) {
        obstacle->transform().translate({4.0f, 0.0f, 0.0f});
      }
      break;
    }
    case 3:
      // Stricter than the window check above: at exactly 25 this kind makes nothing.
      if (stageBeforeUpperLimit()) {
        auto* creator = findComponent<GenericObstacleCreator>(world(), kGroundObstacleSpawn);
        spawned = kv::Ref<kv::SceneObject>(creator ? creator->Create(level, nullptr) : nullptr);
      }
      break;
    case 4:
      // While an object tagged Pole is in the scene, no coins are made and spawned stays null.
      if (!world().findWithTag(tags::Pole)) {
        auto* coins = findComponent<CoinFormationSpawner>(world(), names::CoinSpawnPoint);
        kv::SceneObject* formation = coins ? coins->Create(level) : nullptr;
        spawned = kv::Ref<kv::SceneObject>(formation);
        // The call itself makes the baby formation. When it succeeds, the coins move 2 along x and
        // to the middle of the lane; spawned still refers to the coins.
        if (formation && FlipCoinEnemy()) {
          const kv::Vec3 at = formation->transform().position();
          formation->transform().setPosition({at.x + 2.0f, at.y, 0.0f});
        }
      }
      break;
    case 5: {
      auto* formations = findComponent<FormationSpawner>(world(), kFormationSpawner);
      // Asks for the fixed baby level rather than the run's current one.
      spawned =
          kv::Ref<kv::SceneObject>(formations ? formations->Create(kBabyLevel, true) : nullptr);
      break;
    }
    default:
      break;
  }
  // Also reached when the spawner returned nothing, so such a kind still sits out the next draw.
  LastGen = kind;
}

kv::SceneObject* MasterEnemyCreator::FlipCoinObstacle() {
  // Roughly 15 in 100 draws pass. Progress is only looked up after a successful draw.
  if (!(kv::Random::value() > 0.85f) || !stageBeforeUpperLimit()) return nullptr;
  auto* creator = findComponent<GenericObstacleCreator>(world(), kGroundObstacleSpawn);
  return creator ? creator->Create(level, nullptr) : nullptr;
}

bool MasterEnemyCreator::FlipCoinEnemy() {
  if (!(kv::Random::value() > 0.5f)) return false;
  auto* formations = findComponent<FormationSpawner>(world(), kFormationSpawner);
  // True only if a formation was really made, so the caller does not shift its coins for a
  // companion that is not there.
  return formations && formations->Create(kBabyLevel, true) != nullptr;
}

void MasterEnemyCreator::AddEnemyShot(kv::SceneObject& go) {
  // A pooled enemy tagged "Enemy" loses its gun when it is switched off; anything else keeps
  // the one it has rather than collecting a second. A gun still waiting to be destroyed is gone.
  EnemyShoot* gun = keptComponent<EnemyShoot>(go);
  if (!gun) gun = go.addComponent<EnemyShoot>();
  // Reload time falls from 1.75 to 1.5 to 1.0 as the level rises. For a level not listed here the
  // gun keeps the values it has.
  if (level == "Level1.5") {
    gun->shotSpeed = 1.75f;
    gun->reloadTime = 1.75f;
  } else if (level == "Level2") {
    gun->shotSpeed = 1.75f;
    gun->reloadTime = 1.5f;
  } else if (level == "Level3") {
    gun->shotSpeed = 1.75f;
    gun->reloadTime = 1.0f;
  }
}

void MasterEnemyCreator::DecoSpawn() {
  // The level used below is the one stored by the last RandomSpawn that got past its window check.
  if (!WallObstacleCreator::BuildWall || !stageWindowOpen()) return;
  auto* creator = findComponent<GenericObstacleCreator>(world(), kDecorationSpawn);
  kv::SceneObject* decoration = creator ? creator->Create(level, nullptr) : nullptr;
  spawned = kv::Ref<kv::SceneObject>(decoration);
  const StageColours* colours = StageColours::OfStage();
  if (!colours) return;
  const kv::Color colour = colours->GetComplimentary();
  if (!decoration) return;
  // A renderer on the decoration itself takes the colour alone; the parts below are coloured only
  // when there is none.
  if (auto* own = decoration->getComponent<kv::Renderer>()) {
    own->setColor(0, colour);
    return;
  }
  // Coins and enemies standing on a decoration keep their own colours.
  std::vector<kv::Renderer*>& renderers = renderersScratch();
  renderers.clear();
  decoration->getComponentsInChildren(renderers);
  for (kv::Renderer* renderer : renderers) {
    const kv::SceneObject& part = renderer->object();
    if (!part.compareTag(tags::Coin) && !part.compareTag(tags::Enemy))
      renderer->setColor(0, colour);
  }
}

void MasterEnemyCreator::DecalSpawn() {
  if (!stageWindowOpen()) return;
  auto* creator = findComponent<GenericObstacleCreator>(world(), kGroundDecalSpawn);
  kv::SceneObject* decal = creator ? creator->Create(level, nullptr) : nullptr;
  spawned = kv::Ref<kv::SceneObject>(decal);
  const StageColours* colours = StageColours::OfStage();
  if (!colours) return;
  const kv::Color colour = colours->GetComplimentary();
  if (!decal) return;
  if (auto* sprite = decal->getComponent<kv::SpriteRenderer>()) {
    // Takes the accent colour but fixes alpha at 0.5, so the ground shows through the decal.
    sprite->color = kv::Color(colour.r, colour.g, colour.b, 0.5f);
  }
}

}  // namespace game
