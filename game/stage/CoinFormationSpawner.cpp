/*
 * Makes coin formations on request for a named level. Templates are first filed into five lists by
 * level; Create then picks one at random from the matching list, copies it and places the copy at
 * a spawn point. The festival field bypasses the lists and the placement. Create returns null when
 * inactive or when there is nothing to copy, so callers must check.
 */
#include "game/stage/CoinFormationSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyFormation.h"

namespace game {
namespace {

const kv::Name kFestivalName{"CoinFestivalFormation"};
const kv::Vec3 kMarchLift{0.0f, 0.5f, 0.0f};

}  // namespace

void CoinFormationSpawner::describe(kv::FieldList& fields) {
  fields.KV_FIELD(formations)
      .KV_FIELD(active)
      .KV_FIELD(Level1PooledObjects)
      .KV_FIELD(Level15PooledObjects)
      .KV_FIELD(Level2PooledObjects)
      .KV_FIELD(Level25PooledObjects)
      .KV_FIELD(Level3PooledObjects)
      .KV_FIELD(CoinFestivalFormation);
}

// The position in this array is the index that listFor's result selects in Create, so the order
// must agree with LevelFiling.
std::array<CoinFormationSpawner::TemplateList*, LevelFiling::kListCount>
CoinFormationSpawner::lists() {
  return {&Level1PooledObjects, &Level15PooledObjects, &Level2PooledObjects, &Level25PooledObjects,
          &Level3PooledObjects};
}

void CoinFormationSpawner::start() {
  // Create may run before start and file the templates itself; the flag keeps them from being
  // filed twice.
  if (!filed_) fileTemplates();
}

void CoinFormationSpawner::fileTemplates() {
  filed_ = true;
  LevelFiling::fileTemplates(formations, lists(), [](const kv::TemplateRef& formation) {
    kv::log::error("Coin formation template \"" + formation.path +
                   "\" has no ObjectLevel and is never chosen");
  });
}

kv::SceneObject* CoinFormationSpawner::createFestival() {
  const kv::SceneObject* field = CoinFestivalFormation.get();
  if (!field) return nullptr;
  // The field stands where its template stands.
  kv::SceneObject* copy = world().instantiate(*field);
  copy->setName(kFestivalName);
  return copy;
}

kv::SceneObject* CoinFormationSpawner::Create(std::string_view level) {
  if (!active) return nullptr;
  if (level == "CoinFestival") return createFestival();
  if (!filed_) fileTemplates();
  const TemplateList& list = *lists()[static_cast<std::size_t>(LevelFiling::listFor(level))];
  // Checked before the draw, since an empty list has no valid index. With three templates the
  // index must be 0, 1 or 2.
  if (list.empty()) return nullptr;
  const kv::SceneObject* original =
      list[static_cast<std::size_t>(kv::Random::range(0, static_cast<int>(list.size())))].get();
  if (!original) return nullptr;
  // The copy lays itself out from the coins of this object's pool while it is made, so each
  // template is itself set to spawn location Coin; these values serve any later reassembly.
  kv::SceneObject* copy = world().instantiate(*original);
  auto* formation = copy->getComponent<EnemyFormation>();
  bool marching = false;
  // The copy is placed at this object unless its formation names a spawner of its own.
  const kv::SceneObject* point = &object();
  if (formation) {
    formation->spawnLocation = EnemyFormation::SpawnLocation::Coin;
    formation->enemyPattern = EnemyFormation::EnemyPattern::Homogenous;
    formation->enemyVariation = 1;
    marching = formation->effectMode == BounceSquish::EffectMode::March;
    if (formation->spawner) point = formation->spawner.get();
  }
  // A marching formation sits half a unit higher: from a point at height 3 it starts at 3.5.
  copy->transform().setPosition(point->transform().position() +
                                (marching ? kMarchLift : kv::Vec3(0.0f)));
  return copy;
}

}  // namespace game
