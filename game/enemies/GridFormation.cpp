/*
 * Fills a grid of enemies each time the formation is enabled. Assemble walks the slots row by row,
 * and GetEnemyBasedOnPattern either requests a new member or copies one adopted earlier, so the
 * walking order decides what can be copied. A repeating check started in start looks for an empty
 * formation.
 */
#include "game/enemies/GridFormation.h"

#include "engine/core/SceneObject.h"
#include "game/enemies/RunLevel.h"

namespace game {
namespace {

constexpr float kSpacing = 2.5f;
// The grid of the coin festival field stays for the whole festival.
const kv::Name kFestivalGrid{"GridFormationGroundCoinFestival"};

}  // namespace

void GridFormation::describe(kv::FieldList& fields) {
  EnemyFormation::describe(fields);
  fields.KV_FIELD(enemyRows)
      .KV_FIELD(enemyColumns)
      .KV_FIELD(level)
      .KV_METHOD(Assemble)
      .KV_METHOD(CheckIsEmpty);
}

void GridFormation::onEnable() {
  // Both lookups come before Assemble, which requests members and then calls Enter.
  findSpawner();
  findPlayer();
  Assemble();
}

void GridFormation::start() {
  if (object().name() == kFestivalGrid) return;
  invokeRepeating(&GridFormation::CheckIsEmpty, 1.0f, 1.0f);
}

void GridFormation::CheckIsEmpty() {
  checkIsEmpty();
}

void GridFormation::Assemble() {
  // Three columns give centre 1 and z offsets -2.5, 0 and 2.5; four give 1.5 and offsets from
  // -3.75 to 3.75.
  const float centre = static_cast<float>(enemyColumns - 1) / 2.0f;
  for (int row = 0; row < enemyRows; ++row) {
    for (int col = 0; col < enemyColumns; ++col) {
      kv::SceneObject* member = GetEnemyBasedOnPattern(row, col);
      if (!member) continue;  // the slot stays empty; later indices shift
      adopt(*member, {static_cast<float>(row) * kSpacing, 0.0f,
                      (static_cast<float>(col) - centre) * kSpacing});
    }
  }
  Enter();
}

kv::SceneObject* GridFormation::GetEnemyBasedOnPattern(int row, int col) {
  level.assign(RunLevel::current());
  // The first member always comes from the easiest list, so every formation starts familiar.
  if (row == 0 && col == 0) return request({}, "Level1");
  const int var = variation();
  const int columns = enemyColumns;
  const int index = row * columns + col;
  const int n = static_cast<int>(count());
  switch (enemyPattern) {
    case EnemyPattern::Homogenous:
      return copyOrAny(0, level);
    case EnemyPattern::Random:
      return request({}, level);
    case EnemyPattern::CycleRows: {
      // Later columns copy their row's first member. With 3 columns and var 2, row 1 requests its
      // own first member (k 3 is not below index 3), while row 2 starts from member 0.
      if (col >= 1 && row * columns < n)
        return copy(static_cast<std::size_t>(row * columns), level);
      const int k = columns * (row % var);
      return k < index ? copyOrAny(k, level) : request({}, level);
    }
    case EnemyPattern::CycleColumns: {
      // With var 2, columns 0 and 1 of the front row are requested and column 2 copies member 0;
      // later rows copy by column.
      const int k = col % var;
      if (row >= 1 && k < n) return copy(static_cast<std::size_t>(k), level);
      return k < index ? copyOrAny(k, level) : request({}, level);
    }
    case EnemyPattern::Checkerboard: {
      if (row == 0) return col < var ? request({}, level) : copyOrAny(index % var, level);
      if (col == 0) {
        const int k = (row + columns + 1) % var;
        return k < columns ? copyOrAny(k, level) : request({}, level);
      }
      // Takes the member one row ahead and one column back: with 3 columns, slot (1, 1) has index
      // 4 and copies member 0.
      return copyOrAny(index - columns - 1, level);
    }
  }
  return request({}, level);
}

}  // namespace game
