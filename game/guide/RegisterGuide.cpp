/*
 * Adds the types DemoMode and GuideScreen to the registry the caller passes in.
 */
#include "game/guide/RegisterGuide.h"

#include "engine/core/TypeRegistry.h"
#include "game/guide/DemoMode.h"
#include "game/guide/GuideScreen.h"

namespace game {

void registerGuide(kv::TypeRegistry& registry) {
  registry.add<DemoMode>();
  registry.add<GuideScreen>();
}

}  // namespace game
