#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The spawning director: once every SpawnTime seconds it asks one of the spawners for what
// comes next (a formation, a single enemy with a gun, a ground obstacle, a coin formation or a
// baby formation, sometimes with a companion), and half-way through each cycle it moves a
// score marker into place or scatters a decoration or decal in the stage's accent colours.
// It creates nothing itself, and spawns only while the stage is in the part of its slide where
// things may appear.
class MasterEnemyCreator : public kv::Behaviour {
  KV_BEHAVIOUR(MasterEnemyCreator)
 public:
  // Read at every wait: the speed ramp shortens it, boosts and the speed powerup replace it.
  float SpawnTime = 1.8f;
  kv::Ref<kv::SceneObject> stage;
  kv::Ref<kv::SceneObject> spawned;
  std::string level = "Level1";
  // The kind chosen last time; a cycle never repeats it.
  int LastGen = 0;

  static void describe(kv::FieldList& fields);

  kv::Routine RandomSpawnGen();
  void RandomSpawn();
  void DecoSpawn();
  void DecalSpawn();
  kv::SceneObject* FlipCoinObstacle();
  bool FlipCoinEnemy();
  void AddEnemyShot(kv::SceneObject& go);

  // Whether anything may be spawned: stage progress from -33 to 25.
  bool stageWindowOpen();

 private:
  void onEnable() override;
  void markerOrDecoration();
  std::optional<float> progress();
  // Stage progress below 25, the limit some companions keep to.
  bool stageBeforeUpperLimit();

  kv::RoutineHandle routine_;
};

}  // namespace game
