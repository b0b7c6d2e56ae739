/*
 * Adds the enemy-side behaviour types to the registry passed in, one call per type, grouped by
 * role. The function keeps no state of its own. A type that a template or scene has to name needs
 * both its include above and its own line below, because no call covers a whole header or a family
 * of derived types.
 */
#include "game/enemies/RegisterEnemies.h"

#include "engine/core/TypeRegistry.h"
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

namespace game {

void registerEnemies(kv::TypeRegistry& registry) {
  // pools
  registry.add<ObjectPooler>();
  registry.add<GenericObjectPooler>();
  registry.add<ReturnToPoolAfterTime>();
  // Shares a header with the class it derives from but is a type of its own, with a default of 3
  // seconds instead of 2.
  registry.add<ReturnToPoolAfterTimeBullet>();
  // enemies
  registry.add<Enemy>();
  registry.add<EnemyBaby>();
  registry.add<ConinatorEnemy>();
  // bosses and twin rockets
  registry.add<BossSpawner>();
  registry.add<BossShoot>();
  registry.add<BossHealthBar>();
  registry.add<EnemyShotBehaviour>();
  // TwinRocketCarrier gets no line: it has pure virtual methods, so it cannot be created as it
  // stands.
  registry.add<ChubbyCatbot>();
  registry.add<ChubbyRocketLauncher>();
  registry.add<ChubbyMissle>();
  registry.add<ChubbyMissleSpeed>();
  // formations and the spawning director
  registry.add<EnemyFormation>();
  registry.add<GridFormation>();
  // Derives from EnemyFormation, yet registering the base does not stand in for it.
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
