#include "game/GameComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/common/ObjectLevel.h"
#include "game/effects/BounceSquish.h"
#include "game/effects/BounceSquishHelper.h"
#include "game/effects/FlyIn.h"
#include "game/effects/NootNoot.h"
#include "game/effects/UnderlineMaskReveal.h"
#include "game/enemies/BossHealthBar.h"
#include "game/enemies/BossShoot.h"
#include "game/enemies/BossSpawner.h"
#include "game/enemies/ChubbyCatbot.h"
#include "game/enemies/ChubbyMissle.h"
#include "game/enemies/ChubbyMissleSpeed.h"
#include "game/enemies/ChubbyRocketLauncher.h"
#include "game/enemies/ConinatorEnemy.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBaby.h"
#include "game/enemies/EnemyBulletSpeed.h"
#include "game/enemies/EnemyFormation.h"
#include "game/enemies/EnemyFormationItem.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/EnemyShotBehaviour.h"
#include "game/enemies/FacePlayer.h"
#include "game/enemies/FormationLeftToRight.h"
#include "game/enemies/FormationSpawner.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/enemies/GridFormation.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/enemies/ObjectPooler.h"
#include "game/enemies/RadarObstacle.h"
#include "game/enemies/RailTurret.h"
#include "game/enemies/ReturnToPoolAfterTime.h"
#include "game/enemies/TurretBarrier.h"
#include "game/enemies/VFormation.h"
#include "game/run/BulletMaterial.h"
#include "game/run/CameraShake.h"
#include "game/run/DestroyAfterTime.h"
#include "game/run/DragTouchLayerMask.h"
#include "game/run/EngineEquip.h"
#include "game/run/HomeScreen.h"
#include "game/run/HomingMissile.h"
#include "game/run/Init.h"
#include "game/run/LevelIntroduce.h"
#include "game/run/LevelRuntime.h"
#include "game/run/PlayerController.h"
#include "game/run/RetryHandler.h"
#include "game/run/ShotBehavior.h"
#include "game/run/Spaceship.h"
#include "game/run/SpeedBoost.h"
#include "game/run/Weapon.h"
#include "game/run/WeaponBullet.h"
#include "game/run/WeaponController.h"
#include "game/run/WeaponLaser.h"
#include "game/scoring/CountCoins.h"
#include "game/scoring/DistanceScoreText.h"
#include "game/scoring/MenuScoreText.h"
#include "game/scoring/ScoreRewards.h"
#include "game/scoring/ScoreText.h"
#include "game/scoring/UserInterface.h"
#include "game/stage/BlastDoor.h"
#include "game/stage/BlastDoorSwitch.h"
#include "game/stage/CoinCollect.h"
#include "game/stage/CoinFestival.h"
#include "game/stage/CoinFestivalField.h"
#include "game/stage/CoinFormationSpawner.h"
#include "game/stage/DecalRotate.h"
#include "game/stage/DoubleWall.h"
#include "game/stage/GenericObstacleCreator.h"
#include "game/stage/GenericObstacleDestroy.h"
#include "game/stage/GenericObstacleMove.h"
#include "game/stage/LeverLogic.h"
#include "game/stage/LookAtCam.h"
#include "game/stage/MeshMerger.h"
#include "game/stage/PoleObstacle.h"
#include "game/stage/PowerupInvincible.h"
#include "game/stage/SpikesCeiling.h"
#include "game/stage/SpikesDeath.h"
#include "game/stage/StageAnimTexture.h"
#include "game/stage/StageColours.h"
#include "game/stage/StarField.h"
#include "game/stage/TankTrackTextureAnim.h"
#include "game/stage/TempSourceMover.h"
#include "game/stage/WallDestroy.h"
#include "game/stage/WallObstacleCreator.h"
#include "game/store/StartGameWhenInventoryReady.h"
#include "game/store/StoreInit.h"
#include "game/store/StoreMeta.h"

namespace game {

void registerGameComponents() {
  kv::TypeRegistry& registry = kv::TypeRegistry::instance();
  // common
  registry.add<ObjectLevel>();
  // enemies
  registry.add<ObjectPooler>();
  registry.add<GenericObjectPooler>();
  registry.add<ReturnToPoolAfterTime>();
  registry.add<ReturnToPoolAfterTimeBullet>();
  registry.add<Enemy>();
  registry.add<EnemyBaby>();
  registry.add<ConinatorEnemy>();
  // enemies: bosses and twin rockets
  registry.add<BossSpawner>();
  registry.add<BossShoot>();
  registry.add<BossHealthBar>();
  registry.add<EnemyShotBehaviour>();
  registry.add<ChubbyCatbot>();
  registry.add<ChubbyRocketLauncher>();
  registry.add<ChubbyMissle>();
  registry.add<ChubbyMissleSpeed>();
  // stage: mechanised hazards
  registry.add<BlastDoor>();
  registry.add<BlastDoorSwitch>();
  registry.add<SpikesCeiling>();
  registry.add<SpikesDeath>();
  registry.add<LeverLogic>();
  // run: the stage flow, the player ship and the screens around a run
  registry.add<LevelRuntime>();
  registry.add<LevelIntroduce>();
  registry.add<PlayerController>();
  registry.add<DragTouchLayerMask>();
  registry.add<EngineEquip>();
  registry.add<Init>();
  registry.add<HomeScreen>();
  registry.add<RetryHandler>();
  // run: the player's weapons and shots
  registry.add<Spaceship>();
  registry.add<Weapon>();
  registry.add<WeaponController>();
  registry.add<ShotBehavior>();
  registry.add<DestroyAfterTime>();
  registry.add<BulletMaterial>();
  registry.add<WeaponBullet>();
  registry.add<WeaponLaser>();
  registry.add<HomingMissile>();
  // stage: its look, and the shield
  registry.add<StageColours>();
  registry.add<StageAnimTexture>();
  registry.add<TankTrackTextureAnim>();
  registry.add<StarField>();
  registry.add<LookAtCam>();
  registry.add<DecalRotate>();
  registry.add<MeshMerger>();
  registry.add<PowerupInvincible>();
  // stage: walls, obstacles and their movers
  registry.add<WallObstacleCreator>();
  registry.add<WallDestroy>();
  registry.add<GenericObstacleCreator>();
  registry.add<GenericObstacleMove>();
  registry.add<GenericObstacleDestroy>();
  registry.add<DoubleWall>();
  registry.add<PoleObstacle>();
  // scoring
  registry.add<ScoreText>();
  // effects
  registry.add<BounceSquish>();
  registry.add<BounceSquishHelper>();
  registry.add<FlyIn>();
  registry.add<UnderlineMaskReveal>();
  registry.add<NootNoot>();
  // store
  registry.add<StoreMeta>();
  registry.add<StoreInit>();
  registry.add<StartGameWhenInventoryReady>();
  // enemies: formations, the spawning director, enemy fire and turret hazards
  registry.add<EnemyFormation>();
  registry.add<GridFormation>();
  registry.add<VFormation>();
  registry.add<EnemyFormationItem>();
  registry.add<FormationSpawner>();
  registry.add<FormationLeftToRight>();
  registry.add<MasterEnemyCreator>();
  registry.add<EnemyShoot>();
  registry.add<EnemyBulletSpeed>();
  registry.add<FacePlayer>();
  registry.add<RailTurret>();
  registry.add<TurretBarrier>();
  registry.add<RadarObstacle>();
  // stage: coins, the festival, spawn-point sweeps
  registry.add<CoinFormationSpawner>();
  registry.add<CoinCollect>();
  registry.add<CoinFestival>();
  registry.add<CoinFestivalField>();
  registry.add<TempSourceMover>();
  // run: boosting
  registry.add<SpeedBoost>();
  registry.add<CameraShake>();
  // scoring: the head-up display, records and menu texts
  registry.add<UserInterface>();
  registry.add<ScoreRewards>();
  registry.add<MenuScoreText>();
  registry.add<DistanceScoreText>();
  registry.add<CountCoins>();
}

}  // namespace game
