/*
 * Adds the effect behaviours to the registry it is handed, one line per type; a new effect needs
 * its include and its add line here before scenes can name it.
 */
#include "game/effects/RegisterEffects.h"

#include "engine/core/TypeRegistry.h"
#include "game/effects/BounceSquish.h"
#include "game/effects/BounceSquishHelper.h"
#include "game/effects/FlyIn.h"
#include "game/effects/GroundShadow.h"
#include "game/effects/NootNoot.h"
#include "game/effects/UnderlineMaskReveal.h"

namespace game {

void registerEffects(kv::TypeRegistry& registry) {
  registry.add<BounceSquish>();
  registry.add<BounceSquishHelper>();
  registry.add<FlyIn>();
  registry.add<UnderlineMaskReveal>();
  registry.add<NootNoot>();
  registry.add<GroundShadow>();
}

}  // namespace game
