#include "game/GameComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/common/ObjectLevel.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/enemies/ObjectPooler.h"
#include "game/enemies/ReturnToPoolAfterTime.h"
#include "game/store/StartGameWhenInventoryReady.h"
#include "game/store/StoreInit.h"
#include "game/store/StoreMeta.h"

namespace game {

void registerGameComponents() {
  kv::TypeRegistry& registry = kv::TypeRegistry::instance();
  // common
  registry.add<ObjectLevel>();
  // enemies
  registry.add<ObjectPooler>();
  registry.add<GenericObjectPooler>();
  registry.add<ReturnToPoolAfterTime>();
  registry.add<ReturnToPoolAfterTimeBullet>();
  // store
  registry.add<StoreMeta>();
  registry.add<StoreInit>();
  registry.add<StartGameWhenInventoryReady>();
}

}  // namespace game
