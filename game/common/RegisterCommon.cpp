/*
 * Adds the shared behaviours GesturePrompt and ObjectLevel to the registry it is given.
 */
#include "game/common/RegisterCommon.h"

#include "engine/core/TypeRegistry.h"
#include "game/common/GesturePrompt.h"
#include "game/common/ObjectLevel.h"

namespace game {

void registerCommon(kv::TypeRegistry& registry) {
  registry.add<GesturePrompt>();
  registry.add<ObjectLevel>();
}

}  // namespace game
