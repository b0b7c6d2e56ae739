#pragma once

#include <string>
#include <vector>

#include "game/enemies/EnemyFormation.h"

namespace game {

// A V: member 0 is the tip; the others follow pair by pair, odd members on the negative side
// of the lane and even members on the positive side, each pair 1.5 further back along x.
class VFormation : public EnemyFormation {
  KV_BEHAVIOUR(VFormation)
 public:
  int totalEnemies = 5;
  // Which of the first members the later ones copy, for the column patterns; built on first use.
  kv::FramePoolVector<int> enemyPatternIndices;
  std::string level = "Level1";

  static void describe(kv::FieldList& fields);

  void Assemble();
  kv::SceneObject* GetEnemyBasedOnPattern(int delta);
  // 0, 1, ..., var - 1, var - 1, ..., 1, 0 (just 0 below two types).
  void CreateCycleColumnsPatternIndices();
  void CheckIsEmpty();

 private:
  void onEnable() override;
  void start() override;
};

}  // namespace game
