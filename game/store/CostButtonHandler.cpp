/*
 * Passes a tap on to the PurchaseItem of the good on show, or loads the first level. It keeps no
 * state: the carousel is looked up on each tap, so the item current at that moment is used.
 */
#include "game/store/CostButtonHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/store/PurchaseItem.h"
#include "game/store/SwipeStoreItem.h"

namespace game {

void CostButtonHandler::describe(kv::FieldList& fields) {
  fields.KV_METHOD(ChooseCurrentItem).KV_METHOD(PlayGame);
}

void CostButtonHandler::ChooseCurrentItem() {
  const auto* store = findComponent<SwipeStoreItem>(world(), names::EventSystem);
  kv::SceneObject* current = store ? store->CurrentItem.get() : nullptr;
  // Does nothing when the store, its current item or the component is missing.
  if (auto* purchase = current ? current->getComponent<PurchaseItem>() : nullptr) {
    purchase->ChooseItem();
  }
}

void CostButtonHandler::PlayGame() {
  world().loadScene(kv::Name("Level 1-1"));
}

}  // namespace game
