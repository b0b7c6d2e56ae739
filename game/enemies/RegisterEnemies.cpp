#include "game/enemies/RegisterEnemies.h"

#include "engine/core/TypeRegistry.h"
#include "game/enemies/BossStandIn.h"
#include "game/enemies/ConinatorEnemy.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBaby.h"
#include "game/enemies/EnemyBulletSpeed.h"
#include "game/enemies/EnemyFormation.h"
#include "game/enemies/EnemyFormationItem.h"
#include "game/enemies/EnemyShoot.h"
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

namespace game {

void registerEnemies(kv::TypeRegistry& registry) {
  // pools
  registry.add<ObjectPooler>();
  registry.add<GenericObjectPooler>();
  registry.add<ReturnToPoolAfterTime>();
  registry.add<ReturnToPoolAfterTimeBullet>();
  // enemies
  registry.add<Enemy>();
  registry.add<EnemyBaby>();
  registry.add<ConinatorEnemy>();
  registry.add<BossStandIn>();
  // formations and the spawning director
  registry.add<EnemyFormation>();
  registry.add<GridFormation>();
  registry.add<VFormation>();
  registry.add<EnemyFormationItem>();
  registry.add<FormationSpawner>();
  registry.add<FormationLeftToRight>();
  registry.add<MasterEnemyCreator>();
  // enemy fire and turret hazards
  registry.add<EnemyShoot>();
  registry.add<EnemyBulletSpeed>();
  registry.add<FacePlayer>();
  registry.add<RailTurret>();
  registry.add<TurretBarrier>();
  registry.add<RadarObstacle>();
}

}  // namespace game
