#include "game/store/StartGameWhenInventoryReady.h"

#include "game/store/GoodsInventory.h"
#include "game/store/StoreInit.h"

namespace game {

void StartGameWhenInventoryReady::describe(kv::FieldList& fields) {
  fields.KV_FIELD(latestStartSeconds);
}

void StartGameWhenInventoryReady::start() {
  invoke(&StartGameWhenInventoryReady::StartUnlessStarted, latestStartSeconds);
}

void StartGameWhenInventoryReady::update() {
  if (StoreInit::IsStarted || GoodsInventory::instance().IsInitialized()) StartUnlessStarted();
}

void StartGameWhenInventoryReady::StartUnlessStarted() {
  if (!StoreInit::IsStarted) StoreInit::StartGame();
  // Its work is done either way: nothing more to wait or look for.
  cancelInvoke(&StartGameWhenInventoryReady::StartUnlessStarted);
  setEnabled(false);
}

}  // namespace game
