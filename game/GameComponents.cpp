#include "game/GameComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/common/ObjectLevel.h"
#include "game/effects/BounceSquish.h"
#include "game/effects/BounceSquishHelper.h"
#include "game/effects/FlyIn.h"
#include "game/effects/NootNoot.h"
#include "game/effects/UnderlineMaskReveal.h"
#include "game/enemies/ConinatorEnemy.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBaby.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/enemies/ObjectPooler.h"
#include "game/enemies/ReturnToPoolAfterTime.h"
#include "game/run/BulletMaterial.h"
#include "game/run/DestroyAfterTime.h"
#include "game/run/HomingMissile.h"
#include "game/run/ShotBehavior.h"
#include "game/run/Spaceship.h"
#include "game/run/Weapon.h"
#include "game/run/WeaponController.h"
#include "game/run/WeaponBullet.h"
#include "game/run/WeaponLaser.h"
#include "game/scoring/ScoreText.h"
#include "game/stage/DoubleWall.h"
#include "game/stage/GenericObstacleCreator.h"
#include "game/stage/GenericObstacleDestroy.h"
#include "game/stage/GenericObstacleMove.h"
#include "game/stage/PoleObstacle.h"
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
}

}  // namespace game
