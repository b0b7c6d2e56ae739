#include "game/guide/RegisterGuide.h"

#include "engine/core/TypeRegistry.h"
#include "game/guide/DemoMode.h"

namespace game {

void registerGuide(kv::TypeRegistry& registry) {
  registry.add<DemoMode>();
}

}  // namespace game
