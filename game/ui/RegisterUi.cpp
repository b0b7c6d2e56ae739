/*
 * Adds the two clearance behaviours to the type registry that the caller passes in.
 */
#include "game/ui/RegisterUi.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/DisplayClearance.h"
#include "game/ui/RailClearance.h"

namespace game {

void registerUi(kv::TypeRegistry& registry) {
  registry.add<DisplayClearance>();
  registry.add<RailClearance>();
}

}  // namespace game
