/*
 * Runs the purchase dialogue of the store. ShowBuyPanel() ties the confirm button to one good and
 * arms the handler; BuyItem() goes ahead only while it is armed, then pays, equips and closes the
 * panel. HideBuyPanel() disarms as well, so a closed panel keeps no listener for an old offer.
 */
#include "game/store/BuyItemHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/store/GoodsInventory.h"
#include "game/store/StoreItem.h"
#include "game/store/StoreMeta.h"
#include "game/store/SwipeStoreItem.h"

namespace game {
namespace {

const kv::Name kBuyItemPanel{"BuyItemPanel"};
const kv::Name kAffordPanel{"AffordPanel"};

// A missing panel, child or component gives null, so callers need a single check.
template <class T>
T* childComponent(kv::SceneObject* panel, std::string_view child) {
  if (!panel) return nullptr;
  kv::Transform* found = panel->transform().find(child);
  return found ? found->object().getComponent<T>() : nullptr;
}

}  // namespace

void BuyItemHandler::describe(kv::FieldList& fields) {
  fields.KV_FIELD(BuyPanel)
      .KV_FIELD(AffordPanel)
      .KV_METHOD(ShowAffordPanel)
      .KV_METHOD(HideBuyPanel);
}

void BuyItemHandler::awake() {
  BuyPanel = kv::Ref<kv::SceneObject>(world().find(kBuyItemPanel));
  AffordPanel = kv::Ref<kv::SceneObject>(world().find(kAffordPanel));
  // Comes after both lookups because it hides the panels through these references.
  HideBuyPanel();
}

void BuyItemHandler::ShowBuyPanel(const StoreItem& good) {
  kv::SceneObject* panel = BuyPanel.get();
  if (!panel) return;
  panel->setActive(true);
  if (auto* text = childComponent<kv::Text>(panel, "BuyText")) {
    text->setText("Buy " + std::string(good.name) + " for " + good.PriceText() + " coins?");
  }
  if (auto* button = childComponent<kv::Button>(panel, "BuyItem")) {
    // Without this, the listener of an earlier offer would stay on the button and run first,
    // buying that good instead.
    button->removeAllListeners();
    // The listener keeps a pointer and no copy, so the record passed in must live until the button
    // is disarmed.
    const StoreItem* offered = &good;
    button->addListener([this, offered] { BuyItem(*offered); });
  }
  armed_ = true;
}

void BuyItemHandler::ShowAffordPanel() {
  if (kv::SceneObject* panel = AffordPanel.get()) panel->setActive(true);
}

void BuyItemHandler::HideBuyPanel() {
  disarmBuyButton();
  if (kv::SceneObject* panel = BuyPanel.get()) panel->setActive(false);
  if (kv::SceneObject* panel = AffordPanel.get()) panel->setActive(false);
}

void BuyItemHandler::disarmBuyButton() {
  armed_ = false;
  if (auto* button = childComponent<kv::Button>(BuyPanel.get(), "BuyItem")) {
    button->removeAllListeners();
  }
}

void BuyItemHandler::BuyItem(const StoreItem& good) {
  if (!armed_) return;
  disarmBuyButton();
  GoodsInventory& inventory = GoodsInventory::instance();
  if (kv::InventoryResult<> bought = inventory.BuyWithCoins(good.itemId); !bought) {
    // Nothing was paid: the purchase is one transaction.
    kv::log::error("Store cannot sell " + std::string(good.itemId) + ": " + bought.message());
  } else {
    // The copy on show is the good just bought: swiping away closes this panel.
    const auto* store = findComponent<SwipeStoreItem>(world(), names::EventSystem);
    const kv::SceneObject* current = store ? store->CurrentItem.get() : nullptr;
    const auto* meta = current ? current->getComponent<StoreMeta>() : nullptr;
    // The id is read from the StoreMeta of the copy on show; if the store, the copy or its
    // StoreMeta is missing, the id of the bought good is used.
    const std::string equip = meta ? meta->ItemID.str() : std::string(good.itemId);
    if (kv::InventoryResult<> equipped = inventory.Equip(equip); !equipped) {
      kv::log::error("Store cannot equip " + equip + ": " + equipped.message());
    }
  }
  // Reached after a failed purchase too, so the panel closes either way.
  HideBuyPanel();
}

}  // namespace game
