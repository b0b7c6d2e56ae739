/*
 * Turns a tap on a store copy into a purchase prompt, an equip or a refusal. The good is fixed
 * once in awake, from the copy's StoreMeta, and its record is kept in vg. ChooseItem asks the
 * inventory for balance and affordability on each tap, so it acts on the present state and not on
 * what held when the copy was made.
 */
#include "game/store/PurchaseItem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/store/BuyItemHandler.h"
#include "game/store/GoodsInventory.h"
#include "game/store/StoreMeta.h"

namespace game {

void PurchaseItem::describe(kv::FieldList& fields) {
  fields.KV_FIELD(ItemID).KV_METHOD(ChooseItem);
}

void PurchaseItem::awake() {
  if (const auto* meta = object().getComponent<StoreMeta>()) ItemID = meta->ItemID.str();
  const kv::InventoryResult<const StoreItem*> record = GoodsInventory::instance().FindItem(ItemID);
  vg = record ? record.value() : nullptr;
  if (!record) kv::log::error("Store copy " + object().name().str() + ": " + record.message());
}

void PurchaseItem::ChooseItem() {
  const auto* meta = object().getComponent<StoreMeta>();
  // A good without a record was already logged in awake, so the tap ends quietly.
  if (!vg || !meta || meta->itemType != StoreMeta::ItemType::VirtualGood) return;
  GoodsInventory& inventory = GoodsInventory::instance();
  // Without a BuyItemHandler the two panel branches do nothing, while equipping an owned good
  // still works.
  auto* panels = findComponent<BuyItemHandler>(world(), names::EventSystem);
  const kv::InventoryResult<std::int64_t> owned = inventory.BalanceOf(ItemID);
  const kv::InventoryResult<bool> affordable = inventory.CanAffordItem(ItemID);
  if (!owned || !affordable) {
    kv::log::error("Store cannot tell whether " + ItemID +
                   " is owned or affordable: " + (owned ? affordable.message() : owned.message()));
    return;
  }
  // A prize ship is not for sale: until a mission brings it, its button only says so.
  if (owned.value() == 0 && meta->prizeOnly) return;
  if (owned.value() == 0 && affordable.value()) {
    if (panels) panels->ShowBuyPanel(*vg);
  } else if (owned.value() != 0) {
    if (kv::InventoryResult<> equipped = inventory.Equip(ItemID); !equipped) {
      kv::log::error("Store cannot equip " + ItemID + ": " + equipped.message());
    }
  } else if (panels) {
    panels->ShowAffordPanel();
  }
}

}  // namespace game
