#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "game/common/LevelFiling.h"

namespace game {

// On "Coin Spawn Point": makes coin formations for a level (formations whose members are the
// coins of this object's pool) and, for the key "CoinFestival", the festival's field of coins.
// Coin formations are made anew each time; their coins are pooled.
class CoinFormationSpawner : public kv::Behaviour {
  KV_BEHAVIOUR(CoinFormationSpawner)
 public:
  using TemplateList = std::vector<kv::TemplateRef>;

  std::vector<kv::TemplateRef> formations;
  // Create makes nothing while false, the festival included.
  bool active = true;
  TemplateList Level1PooledObjects;
  TemplateList Level15PooledObjects;
  TemplateList Level2PooledObjects;
  TemplateList Level25PooledObjects;
  TemplateList Level3PooledObjects;
  kv::TemplateRef CoinFestivalFormation;

  static void describe(kv::FieldList& fields);

  // A new coin formation for `level`, or the festival field for "CoinFestival"; null while
  // inactive or when the level has no formation.
  kv::SceneObject* Create(std::string_view level);

 private:
  void start() override;
  void fileTemplates();
  std::array<TemplateList*, LevelFiling::kListCount> lists();
  kv::SceneObject* createFestival();

  bool filed_ = false;
};

}  // namespace game
