#include "game/stage/RegisterStage.h"

#include "engine/core/TypeRegistry.h"
#include "game/stage/CoinCollect.h"
#include "game/stage/CoinFestival.h"
#include "game/stage/CoinFestivalField.h"
#include "game/stage/CoinFormationSpawner.h"
#include "game/stage/DoubleWall.h"
#include "game/stage/GenericObstacleCreator.h"
#include "game/stage/GenericObstacleDestroy.h"
#include "game/stage/GenericObstacleMove.h"
#include "game/stage/PoleObstacle.h"
#include "game/stage/PowerupInvincible.h"
#include "game/stage/PowerupPickup.h"
#include "game/stage/PowerupSpeed.h"
#include "game/stage/PowerupWeapon.h"
#include "game/stage/PowerupWeaponSpeed.h"
#include "game/stage/ShieldAnimate.h"
#include "game/stage/StageAnimTexture.h"
#include "game/stage/StageColours.h"
#include "game/stage/TempSourceMover.h"
#include "game/stage/WallDestroy.h"
#include "game/stage/WallObstacleCreator.h"

namespace game {

void registerStage(kv::TypeRegistry& registry) {
  // its look
  registry.add<StageColours>();
  registry.add<StageAnimTexture>();
  // powerups: the pickups and what they give the ship
  registry.add<PowerupPickup>();
  registry.add<PowerupInvincible>();
  registry.add<ShieldAnimate>();
  registry.add<PowerupSpeed>();
  registry.add<PowerupWeapon>();
  registry.add<PowerupWeaponSpeed>();
  // walls, obstacles and their movers
  registry.add<WallObstacleCreator>();
  registry.add<WallDestroy>();
  registry.add<GenericObstacleCreator>();
  registry.add<GenericObstacleMove>();
  registry.add<GenericObstacleDestroy>();
  registry.add<DoubleWall>();
  registry.add<PoleObstacle>();
  // coins, the festival, spawn-point sweeps
  registry.add<CoinFormationSpawner>();
  registry.add<CoinCollect>();
  registry.add<CoinFestival>();
  registry.add<CoinFestivalField>();
  registry.add<TempSourceMover>();
}

}  // namespace game
