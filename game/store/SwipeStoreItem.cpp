/*
 * Builds the carousel of a store tab and keeps it moving. TabScreen replaces the copies on show
 * and ends with SetupSwipeCtrl, which derives the spacing from obj, minXPos and maxXPos, so those
 * must be set first. After that, lateUpdate places the copies from the selector's position and
 * sets CurrentItem, and UpdateItemDetails reads CurrentItem and the inventory to fill the details
 * area.
 */
#include "game/store/SwipeStoreItem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/SwipeSelector.h"
#include "engine/ui/Text.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/run/RetryHandler.h"
#include "game/stage/ShieldAnimate.h"
#include "game/store/BuyItemHandler.h"
#include "game/store/ChangeableButton.h"
#include "game/store/ExhibitVolley.h"
#include "game/store/GoodsInventory.h"
#include "game/store/KavorelStoreAssets.h"
#include "game/store/PurchaseItem.h"
#include "game/store/StoreMeta.h"
#include "game/store/TabButton.h"

namespace game {
namespace {

// Marks the copies on the carousel. TabScreen clears the old tab by this tag, so another object
// carrying it would be destroyed too.
const kv::Name kSaleItem{"SaleItem"};
const kv::Name kTab{"Tab"};
const kv::Vec3 kCopyPosition{0.0f, 0.5f, 2.0f};
// What the cost button of a prize ship says until a mission's chest has brought it: it is won,
// never bought.
constexpr const char* kPrizeLabel = "Mission prize";
// Where a tab's only copy stands.
const kv::Vec3 kLoneCopyPosition{0.5f, 0.5f, 2.0f};

std::vector<kv::SceneObject*> templatesOfTab(std::string_view type) {
  if (type == "engines") return KavorelStoreAssets::GetEngines();
  if (type == "primaryweapons") return KavorelStoreAssets::GetPrimaryWeapons();
  if (type == "secondaryweapons") return KavorelStoreAssets::GetSecondaryWeapons();
  return KavorelStoreAssets::GetSpaceships();
}

// Walks the whole subtree, so that parts nested under the copy change layer with it.
void putOnDefaultLayer(kv::SceneObject& object) {
  object.setLayer(0);
  for (kv::Transform* child : object.transform().children()) putOnDefaultLayer(child->object());
}

// Does nothing when the holder is missing or has no Text, so a scene may leave out a part of the
// details area.
void setText(const kv::Ref<kv::SceneObject>& holder, const std::string& text) {
  if (kv::SceneObject* object = holder.get()) {
    if (auto* label = object->getComponent<kv::Text>()) label->setText(text);
  }
}

// The cost button's label: a text of its own or of its first child that has one.
kv::Text* costLabel(kv::SceneObject& cost) {
  // The children are searched first; a text on the button itself is used only when they hold none.
  for (kv::Transform* child : cost.transform().children()) {
    if (auto* text = child->object().getComponentInChildren<kv::Text>(true)) return text;
  }
  return cost.getComponent<kv::Text>();
}

// A failed query counts as 0, that is no coins or not owned, and is logged.
std::int64_t valueOrLogged(const kv::InventoryResult<std::int64_t>& result) {
  if (!result) kv::log::error("Store: " + result.message());
  return result.valueOr(0);
}

// A failure counts as no: the good is shown as not equipped, or as too expensive.
bool valueOrLogged(const kv::InventoryResult<bool>& result) {
  if (!result) kv::log::error("Store: " + result.message());
  return result.valueOr(false);
}

}  // namespace

void SwipeStoreItem::describe(kv::FieldList& fields) {
  fields.KV_FIELD(swipeCtrl)
      .KV_FIELD(obj)
      .KV_FIELD(minXPos)
      .KV_FIELD(maxXPos)
      .KV_FIELD(xDist)
      .KV_FIELD(startItem)
      .KV_FIELD(swipeSmoothFactor)
      .KV_FIELD(CurrentItem)
      .KV_METHOD(UpdateItemDetails)
      .KV_METHOD(ShowPreviousItem)
      .KV_METHOD(ShowNextItem);
}

void SwipeStoreItem::awake() {
  // Must come before showBalance, which writes through balance_.
  findDetailObjects();
  showBalance();
  // The repeat picks up changes of balance, ownership or equipment that come without a change of
  // selection.
  invokeRepeating(&SwipeStoreItem::UpdateItemDetails, kDetailsRefreshSeconds,
                  kDetailsRefreshSeconds);
}

void SwipeStoreItem::findDetailObjects() {
  kv::World& w = world();
  balance_ = kv::Ref<kv::SceneObject>(w.find("Balance"));
  title_ = kv::Ref<kv::SceneObject>(w.find("Title"));
  desc_ = kv::Ref<kv::SceneObject>(w.find("Desc"));
  cost_ = kv::Ref<kv::SceneObject>(w.find("Cost"));
  costCoin_ = kv::Ref<kv::SceneObject>(w.find("CostCoin3d"));
}

void SwipeStoreItem::start() {
  // The tab name is static state of RetryHandler, so it can be set before this object exists.
  TabScreen(RetryHandler::activateTabName);
  // A run may have left the game slowed down or paused.
  kv::Time::setTimeScale(1.0f);
}

void SwipeStoreItem::showBalance() {
  const std::int64_t coins =
      valueOrLogged(GoodsInventory::instance().BalanceOf(KavorelStoreAssets::COIN_CURRENCY.itemId));
  setText(balance_, std::to_string(coins));
}

void SwipeStoreItem::TabScreen(std::string_view type) {
  kv::World& w = world();
  // A tab without an equipped good opens on its first copy; the loop below overwrites this when it
  // meets an equipped one.
  startItem = 0;
  // Out of sight at once, gone at the end of the frame: the new tab's copies never share a
  // frame with the old ones.
  std::vector<kv::SceneObject*> previous;
  w.findAllWithTag(kSaleItem, previous);
  for (kv::SceneObject* copy : previous) {
    copy->setActive(false);
    w.destroy(copy);
  }
  // Until lateUpdate picks a new copy, UpdateItemDetails finds none here and refreshes the balance
  // only.
  CurrentItem = {};

  std::vector<kv::SceneObject*> templates = templatesOfTab(type);
  std::vector<kv::SceneObject*> tabs;
  w.findAllWithTag(kTab, tabs);
  for (kv::SceneObject* tab : tabs) {
    auto* button = tab->getComponent<TabButton>();
    if (!button) continue;
    // A type that matches no tab's name leaves the tab buttons inactive, although the spaceships
    // are shown.
    if (tab->name() == kv::Name(type)) {
      button->ActivateButton();
    } else {
      button->DeactivateButton();
    }
  }
  // Filtered before obj is sized, so hidden goods leave no gaps in the row. A template without
  // StoreMeta stays in.
  std::erase_if(templates, [](const kv::SceneObject* good) {
    const auto* meta = good->getComponent<StoreMeta>();
    return meta && !meta->isAvailable;
  });

  // One slot per template. If a copy can't be made its slot stays empty, lateUpdate skips it, and
  // the other indices still hold.
  obj.assign(templates.size(), {});
  maxXPos = kItemSpacing * static_cast<float>(templates.size());
  GoodsInventory& inventory = GoodsInventory::instance();
  for (std::size_t i = 0; i < templates.size(); ++i) {
    kv::SceneObject& good = *templates[i];
    // The copy is tagged from its first hook on (a missile exhibit looks for its neighbours by
    // the tag); the shared template keeps its own tag.
    const kv::Name templateTag = good.tag();
    good.setTag(kSaleItem);
    kv::SceneObject* copy = w.instantiate(good, kCopyPosition, kv::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Restored before the null check, so that a failed copy leaves the shared template unchanged
    // as well.
    good.setTag(templateTag);
    if (!copy) continue;
    copy->addComponent<ShieldAnimate>()->rotateSpeed = kTurnSeconds;
    if (type == "primaryweapons" || type == "secondaryweapons") {
      // A shot is small beside a ship: shown larger, it reads on the carousel.
      copy->transform().setLocalScale(
          kv::Vec3(type == "primaryweapons" ? kShotExhibitScale : kMissileExhibitScale));
      auto* volley = copy->addComponent<ExhibitVolley>();
      // The volley gets the shared template, not the enlarged copy.
      volley->shot = kv::Ref<kv::SceneObject>(&good);
      // In a row of several copies, lateUpdate brings the selected one to rest at minXPos.
      volley->restingX = minXPos;
    }
    // Primary weapons keep their own layers: their glow depends on them.
    if (type != "primaryweapons") putOnDefaultLayer(*copy);

    auto* meta = copy->getComponent<StoreMeta>();
    if (meta && meta->itemType == StoreMeta::ItemType::VirtualGood) {
      const std::string id = meta->ItemID.str();
      const kv::InventoryResult<const StoreItem*> record = inventory.FindItem(id);
      if (record) {
        meta->title = kv::Name(record.value()->name);
        meta->desc = kv::Name(record.value()->description);
        meta->cost = kv::Name(record.value()->PriceText());
      } else {
        // The copy stays on show with the template's own texts.
        kv::log::error("Store template " + good.name().str() + ": " + record.message());
      }
      // i counts the filtered list, so it is also the copy's index in obj. If several goods report
      // as equipped, the last one wins.
      if (valueOrLogged(inventory.IsEquipped(id))) startItem = static_cast<int>(i);
    }
    copy->addComponent<PurchaseItem>();
    obj[i] = kv::Ref<kv::SceneObject>(copy);
  }
  SetupSwipeCtrl();
}

void SwipeStoreItem::SetupSwipeCtrl() {
  const int count = static_cast<int>(obj.size());
  // The row is divided by its gaps, not its copies, so neighbours stand further apart than
  // kItemSpacing. With 5 copies and minXPos 0, maxXPos and xDist are 25, swipeSmoothFactor is 0.25
  // and a step is 6.25.
  xDist = maxXPos - minXPos;
  kv::SwipeSelector* selector = swipeCtrl.get();
  // Uses swipeCtrl if it is set, else a selector on this object, else a new one. The reference is
  // kept, so later tabs reuse the same selector.
  if (!selector) {
    selector = object().getComponent<kv::SwipeSelector>();
    if (!selector) selector = object().addComponent<kv::SwipeSelector>();
    swipeCtrl = kv::Ref<kv::SwipeSelector>(selector);
  }
  selector->touchArea = {};  // the whole screen
  selector->edgeTapsSwitchItems = false;
  // An empty tab would give -1 here.
  selector->maxIndex = std::max(count - 1, 0);
  selector->startIndex = startItem;
  selector->itemDragFraction = 0.5f;
  selector->reset();
  // One copy leaves nothing to divide; the carousel then pins it in place.
  swipeSmoothFactor = count > 1 ? 1.0f / static_cast<float>(count - 1) : 1.0f;
}

void SwipeStoreItem::lateUpdate() {
  const int count = static_cast<int>(obj.size());
  kv::SwipeSelector* selector = swipeCtrl.get();
  // Checked before the calls to obj.front(), which needs at least one element.
  if (count == 0) return;
  if (count == 1 || !selector) {
    CurrentItem = obj.front();
    // With a lone copy there is no change of selection to wait for, so the details are refreshed
    // every frame.
    UpdateItemDetails();
    if (kv::SceneObject* only = obj.front().get())
      only->transform().setLocalPosition(kLoneCopyPosition);
    return;
  }
  const float p = selector->smoothPosition();
  for (int j = 0; j < count; ++j) {
    kv::SceneObject* copy = obj[static_cast<std::size_t>(j)].get();
    if (!copy) continue;
    kv::Vec3 position = copy->transform().localPosition();
    // Copy j stands j - p steps from minXPos. With a step of 6.25, minXPos 0 and p = 1.5, copy 1
    // is at -3.125 and copy 2 at 3.125. Only x changes; y and z stay as they were.
    position.x =
        minXPos + static_cast<float>(j) * xDist * swipeSmoothFactor - p * swipeSmoothFactor * xDist;
    copy->transform().setLocalPosition(position);
  }
  // The value indexes obj, so it is kept within the row whatever the selector reports.
  const int selected = std::clamp(selector->selectedIndex(), 0, count - 1);
  const kv::Ref<kv::SceneObject>& chosen = obj[static_cast<std::size_t>(selected)];
  // TabScreen empties CurrentItem, so the first frame of a new tab counts as a change too.
  if (CurrentItem != chosen) {
    CurrentItem = chosen;
    UpdateItemDetails();
    // A buy panel left open would otherwise stay up while another good is selected.
    if (auto* panels = findComponent<BuyItemHandler>(world(), names::EventSystem)) {
      panels->HideBuyPanel();
    }
  }
}

void SwipeStoreItem::UpdateItemDetails() {
  showBalance();
  kv::SceneObject* current = CurrentItem.get();
  const auto* meta = current ? current->getComponent<StoreMeta>() : nullptr;
  if (!meta) return;
  std::string title = meta->title.str();
  std::string desc = meta->desc.str();
  std::string label = meta->cost.str();
  kv::SceneObject* cost = cost_.get();
  auto* look = cost ? cost->getComponent<ChangeableButton>() : nullptr;
  if (meta->itemType == StoreMeta::ItemType::VirtualGood) {
    GoodsInventory& inventory = GoodsInventory::instance();
    const std::string id = meta->ItemID.str();
    const kv::InventoryResult<const StoreItem*> record = inventory.FindItem(id);
    // The label is settled in steps, and a later one wins: the price or "Free", then "Select" if
    // owned, the prize text if locked, and "Selected" if equipped. A good for 500 coins reads
    // "500", then "Select" once bought, then "Selected".
    if (record) label = record.value()->price == 0 ? "Free" : record.value()->PriceText();
    const bool owned = valueOrLogged(inventory.BalanceOf(id)) != 0;
    // Winning the prize makes it owned, which lifts the lock.
    const bool locked = meta->prizeOnly && !owned;
    // The coin icon goes once the good is owned, and also for a prize still to be won, which has
    // no price to show.
    if (kv::SceneObject* coin = costCoin_.get()) coin->setActive(!owned && !locked);
    if (owned) label = "Select";
    if (locked) label = kPrizeLabel;
    // Each refresh starts from the inactive look, so that nothing remains of the good shown
    // before; the equipped or disabled look is then applied over it.
    if (look) look->DeactivateButton();
    if (valueOrLogged(inventory.IsEquipped(id))) {
      if (look) look->ActivateButton();
      label = "Selected";
    }
    // An owned good stays selectable however few coins are left. The price is checked only for a
    // good that is neither owned nor locked.
    if (!owned && (locked || !valueOrLogged(inventory.CanAffordItem(id))) && look) {
      look->DisableButton();
    }
  }
  setText(title_, title);
  setText(desc_, desc);
  if (kv::Text* text = cost ? costLabel(*cost) : nullptr) text->setText(label);
}

// At the first copy this asks for index -1; the range is left to the selector, and lateUpdate
// clamps the index it reads back.
void SwipeStoreItem::ShowPreviousItem() {
  if (kv::SwipeSelector* selector = swipeCtrl.get())
    selector->select(selector->selectedIndex() - 1);
}

void SwipeStoreItem::ShowNextItem() {
  if (kv::SwipeSelector* selector = swipeCtrl.get())
    selector->select(selector->selectedIndex() + 1);
}

}  // namespace game
