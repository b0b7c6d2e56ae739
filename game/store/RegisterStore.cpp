#include "game/store/RegisterStore.h"

#include "engine/core/TypeRegistry.h"
#include "game/store/StartGameWhenInventoryReady.h"
#include "game/store/StoreInit.h"
#include "game/store/StoreMeta.h"

namespace game {

void registerStore(kv::TypeRegistry& registry) {
  registry.add<StoreMeta>();
  registry.add<StoreInit>();
  registry.add<StartGameWhenInventoryReady>();
}

}  // namespace game
