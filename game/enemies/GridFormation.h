#pragma once

#include <string>

#include "game/enemies/EnemyFormation.h"

namespace game {

// A formation of rows and columns. Row 0 is the front row; rows stand 2.5 apart along x and
// columns 2.5 apart across the lane, centred on the formation.
class GridFormation : public EnemyFormation {
  KV_BEHAVIOUR(GridFormation)
 public:
  int enemyRows = 2;
  int enemyColumns = 3;
  // Level name used for member requests; refreshed from the run before every request.
  std::string level = "Level1";

  static void describe(kv::FieldList& fields);

  void Assemble();
  // The member for one slot, by the enemy pattern; null when the pool has none.
  kv::SceneObject* GetEnemyBasedOnPattern(int row, int col);
  void CheckIsEmpty();

 private:
  void onEnable() override;
  void start() override;
};

}  // namespace game
