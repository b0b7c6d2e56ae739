/*
 * Passes the engine's single type registry to each subsystem's registration function in turn.
 */
#include "game/GameComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/common/RegisterCommon.h"
#include "game/effects/RegisterEffects.h"
#include "game/enemies/RegisterEnemies.h"
#include "game/guide/RegisterGuide.h"
#include "game/run/RegisterRun.h"
#include "game/scoring/RegisterScoring.h"
#include "game/social/RegisterSocial.h"
#include "game/stage/RegisterStage.h"
#include "game/store/RegisterStore.h"
#include "game/ui/RegisterUi.h"

namespace game {

// Run this before the first lookup through ComponentHelper: its map is filled once from the types
// registered by then, and a later type stays unknown to it until resetStatics.
void registerGameComponents() {
  kv::TypeRegistry& registry = kv::TypeRegistry::instance();
  registerCommon(registry);
  registerRun(registry);
  registerEnemies(registry);
  registerStage(registry);
  registerScoring(registry);
  registerStore(registry);
  registerSocial(registry);
  registerEffects(registry);
  registerGuide(registry);
  registerUi(registry);
}

}  // namespace game
