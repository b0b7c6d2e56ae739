/*
 * Adds the run's behaviour classes to the registry passed in, one call per class, grouped by the
 * part of the run they serve. The function keeps no state, and no call here uses the result of an
 * earlier one, so the grouping is for the reader.
 */
#include "game/run/RegisterRun.h"

#include "engine/core/TypeRegistry.h"
#include "game/run/BoostStreaks.h"
#include "game/run/BulletMaterial.h"
#include "game/run/CameraShake.h"
#include "game/run/DestroyAfterTime.h"
#include "game/run/Door_SceneChange.h"
#include "game/run/DragTouchLayerMask.h"
#include "game/run/EngineEquip.h"
#include "game/run/EngineFlameLook.h"
#include "game/run/EscapeKey.h"
#include "game/run/GameManager.h"
#include "game/run/HitCauseHighlight.h"
#include "game/run/HitFeedback.h"
#include "game/run/HitFlash.h"
#include "game/run/HitStop.h"
#include "game/run/HomeScreen.h"
#include "game/run/HomingMissile.h"
#include "game/run/Init.h"
#include "game/run/LevelIntroduce.h"
#include "game/run/LevelRuntime.h"
#include "game/run/LogoOrvane.h"
#include "game/run/Menu.h"
#include "game/run/MusicPlayer.h"
#include "game/run/PauseScreen.h"
#include "game/run/PlayerController.h"
#include "game/run/RetryHandler.h"
#include "game/run/SectionPowerups.h"
#include "game/run/ShotBehavior.h"
#include "game/run/Spaceship.h"
#include "game/run/SpeedBoost.h"
#include "game/run/Weapon.h"
#include "game/run/WeaponBullet.h"
#include "game/run/WeaponController.h"
#include "game/run/WeaponLaser.h"

namespace game {

// Each class is a template argument, so a new behaviour needs its header included above as well as
// a line in its group.
void registerRun(kv::TypeRegistry& registry) {
  // the stage flow, the player ship and the screens around a run
  registry.add<LevelRuntime>();
  registry.add<LevelIntroduce>();
  // The run statistics are static members of this class, so a second controller would share them
  // rather than start a fresh set.
  registry.add<PlayerController>();
  registry.add<DragTouchLayerMask>();
  registry.add<EngineEquip>();
  registry.add<Init>();
  registry.add<HomeScreen>();
  // Its describe lists methods as well as fields, among them ResumePlay and RestartGame.
  registry.add<RetryHandler>();
  registry.add<Menu>();
  registry.add<EscapeKey>();
  registry.add<PauseScreen>();
  registry.add<MusicPlayer>();
  registry.add<LogoOrvane>();
  registry.add<SectionPowerups>();
  // how the hit that dooms the ship is felt and what caused it shown
  registry.add<HitFeedback>();
  registry.add<HitStop>();
  registry.add<HitFlash>();
  registry.add<HitCauseHighlight>();
  // door-to-door travel between scenes
  registry.add<Door_SceneChange>();
  registry.add<GameManager>();
  // the player's weapons and shots
  registry.add<Spaceship>();
  registry.add<Weapon>();
  registry.add<WeaponController>();
  registry.add<ShotBehavior>();
  registry.add<DestroyAfterTime>();
  registry.add<BulletMaterial>();
  // The base class PrimaryShot has no line of its own: hitEnemy and hitBarrier are pure virtual
  // there, so it cannot be created by itself.
  registry.add<WeaponBullet>();
  registry.add<WeaponLaser>();
  registry.add<HomingMissile>();
  // boosting
  registry.add<SpeedBoost>();
  registry.add<CameraShake>();
  registry.add<EngineFlameLook>();
  registry.add<BoostStreaks>();
}

}  // namespace game
