#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/InlineFunction.h"

namespace game {

class PlayerController;

// Owns the run: gives the default goods, builds the player ship from the equipped goods and
// drives the stage — slid in under the ship, left in place for a sector's distance, slid out,
// teleported ahead, recoloured and slid in again, with a boss, a coin festival or nothing in
// between. Each completed slide-out advances the sector, which sets the difficulty level.
class LevelRuntime : public kv::Behaviour {
  KV_BEHAVIOUR(LevelRuntime)
 public:
  using Callback = void (LevelRuntime::*)();

  static inline int currentSector = 1;

  std::string currentLevel = "Level1";
  float newSectorDistance = 3.0f;
  bool stageMoving = false;
  bool stageInPlace = false;
  bool stageUnderPlayerCheap = false;
  kv::Ref<PlayerController> pc;
  bool monitorDeltaDistance = false;
  float deltaDistanceAtStart = 0.0f;
  float deltaDistanceTrigger = 0.0f;
  kv::Ref<kv::SceneObject> CoinFestival;
  kv::Ref<kv::SceneObject> stage;

  static void describe(kv::FieldList& fields);
  static void resetStatics() { currentSector = 1; }
  // The difficulty level name of a sector number.
  static const char* levelForSector(int sector);

  void levelStart();
  void shiftStageInPlace();
  void shiftStageOutOfPlace();
  void onStageInPlaceComplete();
  void onStageOutOfPlaceComplete();
  void onInbetweenStages();
  void SpawnBoss();
  void onBossDeathCallback();
  void shiftStageInPlaceAfterTravellingDistance(float distanceTrigger);
  void checkDeltaDistanceTravelled();
  void setStageUnderPlayerCheap(bool under);
  void EnableCF();
  void RandomSpawnPowerup();
  static kv::Color RandomColor();

  kv::Routine MoveObjectOverTime(kv::Ref<kv::SceneObject> target, kv::Vec3 start, kv::Vec3 end,
                                 float overTime, kv::InlineFunction<void()> callBack = nullptr);
  kv::Routine MoveObjectAtSpeed(kv::Ref<kv::SceneObject> target, kv::Vec3 start, kv::Vec3 end,
                                float speed, kv::InlineFunction<void()> callBack = nullptr);
  kv::Routine MoveStageAtPlayerFlightSpeed(kv::Ref<kv::SceneObject> target, kv::Vec3 start,
                                           kv::Vec3 end, Callback callBack);

 private:
  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onApplicationFocus(bool focused) override;

  void buildShip();
  void preloadPlayAssets();
  void giveDefaultGoods();
};

}  // namespace game
