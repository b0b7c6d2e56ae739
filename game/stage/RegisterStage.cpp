/*
 * Adds the stage's component types to the registry it is given, one call per type, and keeps no
 * state of its own. Each type needs its header included above as well as its own add() below, so a
 * new one takes both.
 */
#include "game/stage/RegisterStage.h"

#include "engine/core/TypeRegistry.h"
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
#include "game/stage/ParallaxLayer.h"
#include "game/stage/PoleObstacle.h"
#include "game/stage/PowerupInvincible.h"
#include "game/stage/PowerupPickup.h"
#include "game/stage/PowerupSpeed.h"
#include "game/stage/PowerupWeapon.h"
#include "game/stage/PowerupWeaponSpeed.h"
#include "game/stage/ShieldAnimate.h"
#include "game/stage/SpikesCeiling.h"
#include "game/stage/SpikesDeath.h"
#include "game/stage/StageAnimTexture.h"
#include "game/stage/StageColours.h"
#include "game/stage/StageRails.h"
#include "game/stage/StageTint.h"
#include "game/stage/StarField.h"
#include "game/stage/StarFieldDrift.h"
#include "game/stage/TankTrackTextureAnim.h"
#include "game/stage/TempSourceMover.h"
#include "game/stage/WallDestroy.h"
#include "game/stage/WallObstacleCreator.h"

namespace game {

void registerStage(kv::TypeRegistry& registry) {
  // its look
  registry.add<StageColours>();
  // A plain component, not a behaviour: it does no work per frame and only answers onScreen() when
  // asked.
  registry.add<StageRails>();
  registry.add<StageAnimTexture>();
  registry.add<TankTrackTextureAnim>();
  registry.add<StarField>();
  registry.add<StarFieldDrift>();
  registry.add<ParallaxLayer>();
  // Looks up the StageColours of the stage when it starts, and leaves its material alone if there
  // is none.
  registry.add<StageTint>();
  registry.add<LookAtCam>();
  registry.add<DecalRotate>();
  registry.add<MeshMerger>();
  // powerups: the pickups and what they give the ship
  registry.add<PowerupPickup>();
  // Also added directly by PowerupSpeed, which gives the ship a shield for its burst.
  registry.add<PowerupInvincible>();
  registry.add<ShieldAnimate>();
  registry.add<PowerupSpeed>();
  // Removes itself as soon as it has started, unlike PowerupWeaponSpeed, which stays on the ship.
  registry.add<PowerupWeapon>();
  registry.add<PowerupWeaponSpeed>();
  // walls, obstacles and their movers
  registry.add<WallObstacleCreator>();
  registry.add<WallDestroy>();
  // Its presence on a spawn point also tells PowerupSpeed to speed up the mover there.
  registry.add<GenericObstacleCreator>();
  registry.add<GenericObstacleMove>();
  registry.add<GenericObstacleDestroy>();
  registry.add<DoubleWall>();
  registry.add<PoleObstacle>();
  // mechanised hazards
  registry.add<BlastDoor>();
  registry.add<BlastDoorSwitch>();
  registry.add<SpikesCeiling>();
  // Acts on every entry of the ship, whereas SpikesCeiling acts once.
  registry.add<SpikesDeath>();
  registry.add<LeverLogic>();
  // coins, the festival, spawn-point sweeps
  registry.add<CoinFormationSpawner>();
  registry.add<CoinCollect>();
  registry.add<CoinFestival>();
  registry.add<CoinFestivalField>();
  // Its speed is what PowerupSpeed raises during a burst and gives back afterwards.
  registry.add<TempSourceMover>();
}

}  // namespace game
