/*
 * Builds the formation anew each time it is enabled. Assemble() walks the slots in order,
 * GetEnemyBasedOnPattern() picks a new enemy or a copy of an earlier member for each, and the
 * result is adopted at its slot's offset before Enter() is called. The order matters, since the
 * patterns refer back to earlier members.
 */
#include "game/enemies/VFormation.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/RunLevel.h"

namespace game {

void VFormation::describe(kv::FieldList& fields) {
  EnemyFormation::describe(fields);
  fields.KV_FIELD(totalEnemies)
      .KV_FIELD(enemyPatternIndices)
      .KV_FIELD(level)
      .KV_METHOD(Assemble)
      .KV_METHOD(CreateCycleColumnsPatternIndices)
      .KV_METHOD(CheckIsEmpty);
}

void VFormation::onEnable() {
  if (!spawner) findSpawner();
  findPlayer();
  Assemble();
}

void VFormation::start() {
  invokeRepeating(&VFormation::CheckIsEmpty, 1.0f, 1.0f);
}

void VFormation::CheckIsEmpty() {
  checkIsEmpty();
}

void VFormation::Assemble() {
  enemies.clear();
  for (int d = 0; d < totalEnemies; ++d) {
    kv::SceneObject* member = GetEnemyBasedOnPattern(d);
    // A slot without an enemy stays a gap: offsets come from d, so later members keep their
    // places.
    if (!member) continue;
    const int k = (d + 1) / 2;  // ceil(d / 2): the pair the member belongs to
    const float side = d % 2 == 1 ? -1.0f : 1.0f;
    // Slot 3 has k = 2 and side -1, so it sits at x 3, z -5; slot 4 mirrors it at z 5. Slot 0 has
    // k = 0 and no offset.
    adopt(*member, {static_cast<float>(k) * 1.5f, 0.0f, static_cast<float>(k) * side * 2.5f});
  }
  Enter();
}

kv::SceneObject* VFormation::GetEnemyBasedOnPattern(int d) {
  level.assign(RunLevel::current());
  if (d == 0) return request({}, level);
  const int var = variation();
  const int n = static_cast<int>(count());
  switch (enemyPattern) {
    case EnemyPattern::Homogenous:
      return copyOrAny(0, level);
    case EnemyPattern::Random:
      // The first var members fix the types; later ones repeat a random one of them.
      if (n < var) return request({}, level);
      return copyOrAny(kv::Random::range(0, var), level);
    case EnemyPattern::CycleRows: {
      // Each pair shares a type; the pairs cycle through the types, the tip counting first.
      if (d % 2 == 1) {
        // With var 2, member 1 gets k = 2, which is not below 1, so a new enemy is requested;
        // member 3 gets k = 0 and copies the tip; member 5 gets k = 2.
        const int k = 2 * (((d + 1) / 2) % var);
        return k < d ? copyOrAny(k, level) : request({}, level);
      }
      return copyOrAny(d - 1, level);
    }
    case EnemyPattern::CycleColumns:
    case EnemyPattern::Checkerboard: {
      if (n < var) return request({}, level);
      if (enemyPatternIndices.empty()) CreateCycleColumnsPatternIndices();
      const int j = d % static_cast<int>(enemyPatternIndices.size());
      return j < n
                 ? copy(static_cast<std::size_t>(enemyPatternIndices[static_cast<std::size_t>(j)]),
                        level)
                 : request({}, level);
    }
  }
  return request({}, level);
}

void VFormation::CreateCycleColumnsPatternIndices() {
  enemyPatternIndices.clear();
  const int var = variation();
  if (var < 2) {
    enemyPatternIndices.push_back(0);
    return;
  }
  // Grows from the middle outwards: for var 3 the list becomes 2 2, then 1 2 2 1, then 0 1 2 2 1
  // 0.
  for (int v = var - 1; v >= 0; --v) {
    enemyPatternIndices.push_back(v);
    enemyPatternIndices.insert(enemyPatternIndices.begin(), v);
  }
}

}  // namespace game
