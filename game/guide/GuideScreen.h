#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The first-run guide, the scene "Guide" over a run: it locks the ship, then teaches one
// lesson after another (steering, coins, enemies, boosting, powerups), spawning what each lesson
// needs while the spawning director is switched off, and hands over to a normal run, after
// which the guide counts as seen. Its root is tagged like the home screen, so that destroying
// the home screen at the hand-over removes the guide with it.
class GuideScreen : public kv::Behaviour {
  KV_BEHAVIOUR(GuideScreen)
 public:
  // The guide is in progress: no rival is announced.
  static inline bool GuideMode = false;

  bool moveDemo = false;
  // How long the current touch has been held during the steering lesson.
  float TouchDemoTime = 0.0f;
  kv::Ref<kv::SceneObject> player;
  kv::Ref<kv::SceneObject> CoinGuide;
  kv::Ref<kv::SceneObject> MoveGuide;
  kv::Ref<kv::SceneObject> EnemyGuide;
  kv::Ref<kv::SceneObject> BoostGuide;
  kv::Ref<kv::SceneObject> PowerupGuide;
  kv::Ref<kv::SceneObject> ReadyGuide;
  // The boost lesson runs: the ship's collider stays off.
  bool boostMode = false;
  kv::Ref<kv::SceneObject> MasterEnemyCreator;

  static void describe(kv::FieldList& fields);

  void SetDemoMode();
  void StartMovementDemo();
  kv::Routine StartCoinDemo();
  kv::Routine StartEnemyDemo();
  kv::Routine StartBoostDemo();
  kv::Routine PowerupDemo();
  kv::Routine ReadyDemo();
  void StartGame();
  // The hand-over: the run goes on as a normal one from here.
  void UnsetDemoMode();

 private:
  void start() override;
  void update() override;
  void countSteeringHold();
  void setShipCollider(bool enabled);
  void setPanel(const kv::Ref<kv::SceneObject>& panel, bool shown);
};

}  // namespace game
