#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "game/common/LevelFiling.h"

namespace game {

// Makes enemy formations for a requested level: each request copies one of the formation
// templates filed for that level, which assembles itself from its spawn point's pool, and
// stands it at that spawn point. Baby formations are the same formations at 0.6 scale with
// every member a baby enemy. Formations are never pooled; they tidy themselves away.
class FormationSpawner : public kv::Behaviour {
  KV_BEHAVIOUR(FormationSpawner)
 public:
  using TemplateList = std::vector<kv::TemplateRef>;

  // Spawn interval written by the speed powerup; nothing here reads it.
  float createTime = 0.5f;
  // Every template carries an ObjectLevel that files it into the level lists.
  std::vector<kv::TemplateRef> formations;
  // Create makes nothing while false: the dying ship switches spawn points off.
  bool active = true;
  TemplateList Level1PooledObjects;
  TemplateList Level15PooledObjects;
  TemplateList Level2PooledObjects;
  TemplateList Level25PooledObjects;
  TemplateList Level3PooledObjects;

  static void describe(kv::FieldList& fields);

  // A new formation of `level` (null while inactive or when that level has no template).
  kv::SceneObject* Create(std::string_view level, bool baby);

 private:
  void start() override;
  void fileTemplates();
  std::array<TemplateList*, LevelFiling::kListCount> lists();

  bool filed_ = false;
  std::array<bool, LevelFiling::kListCount> emptyReported_{};
};

}  // namespace game
