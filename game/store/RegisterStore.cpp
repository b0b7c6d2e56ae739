/*
 * Makes the store's behaviour types known to the registry and then hooks the start-up's data check
 * into the resource configuration checks.
 */
#include "game/store/RegisterStore.h"

#include "engine/assets/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "game/store/BuyItemHandler.h"
#include "game/store/ChangeableButton.h"
#include "game/store/CostButtonHandler.h"
#include "game/store/ExhibitVolley.h"
#include "game/store/KeepWidthInView.h"
#include "game/store/PurchaseItem.h"
#include "game/store/StoreBullet.h"
#include "game/store/StoreInit.h"
#include "game/store/StoreLaser.h"
#include "game/store/StoreMeta.h"
#include "game/store/StoreMissile.h"
#include "game/store/SwipeStoreItem.h"
#include "game/store/TabButton.h"
#include "game/store/TabPrefab.h"

namespace game {

void registerStore(kv::TypeRegistry& registry) {
  registry.add<StoreMeta>();
  registry.add<StoreInit>();
  // the store screen
  registry.add<SwipeStoreItem>();
  registry.add<TabButton>();
  registry.add<TabPrefab>();
  registry.add<ChangeableButton>();
  registry.add<PurchaseItem>();
  registry.add<BuyItemHandler>();
  registry.add<CostButtonHandler>();
  registry.add<KeepWidthInView>();
  // weapon templates as store exhibits
  registry.add<StoreBullet>();
  registry.add<StoreLaser>();
  registry.add<StoreMissile>();
  registry.add<ExhibitVolley>();
  // CheckData is static, so the check needs no StoreInit object and no launch scene to be loaded.
  kv::Resources::addConfigCheck(&StoreInit::CheckData);
}

}  // namespace game
