/*
 * Runs a prize's reveal as a chain of timed steps and pays the reward at the last one. Starting
 * hides the screens and sets the chest before the camera; each step then schedules the next, and
 * the final one settles the reward and writes the returned text on the panel. Destroying the
 * object ends the reveal and shows again what was hidden. The settling is static and needs no
 * reveal, so a reward can also be paid straight from a template's values.
 */
#include "game/scoring/FCTreat.h"

#include "engine/anim/ChestAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/PlayerData.h"
#include "engine/storage/SecureSettings.h"
#include "engine/storage/Transaction.h"
#include "engine/ui/Text.h"
#include "game/common/FindComponent.h"
#include "game/common/StoredKeys.h"
#include "game/common/Tags.h"
#include "game/store/GoodsInventory.h"
#include "game/store/KavorelStoreAssets.h"

namespace game {
namespace {

const kv::Name kRevealName{"FCTreat"};
const kv::Name kPanelName{"PrizeCanvas"};
const kv::Name kDetail{"PrizeDetail"};
const kv::Name kBalance{"Balance"};
// Where the chest stands before the camera, turned to face it and tipped to show its lid.
const kv::Vec3 kBeforeCamera{0.0f, -0.5f, 3.5f};
const kv::Vec3 kFacingCamera{25.0f, 180.0f, 0.0f};
constexpr float kSecondsBeforeOpening = 0.5f;
constexpr float kSecondsBeforePanel = 3.0f;

void give(std::string_view itemId, int amount) {
  if (auto given = GoodsInventory::instance().Give(itemId, amount); !given) {
    kv::log::error("The prize " + std::string(itemId) + " was not given: " + given.message());
  }
}

}  // namespace

void FCTreat::describe(kv::FieldList& fields) {
  fields.KV_FIELD(StoreItem)
      .KV_FIELD(CoinReward)
      .KV_FIELD(PrizePanel)
      .KV_FIELD(RetryUI)
      .KV_METHOD(OpenChest)
      .KV_METHOD(ShowPanel);
}

void FCTreat::start() {
  kv::World& w = world();
  RetryUI = kv::Ref<kv::SceneObject>(w.find(names::RetryUI));
  if (kv::SceneObject* screen = RetryUI.get()) screen->setActive(false);
  if (kv::SceneObject* hud = w.findWithTag(tags::GameCanvas)) {
    hud_ = kv::Ref<kv::SceneObject>(hud);
    hud->setActive(false);
  }
  object().setName(kRevealName);
  if (kv::SceneObject* camera = w.find(names::Camera)) {
    // The parent comes first, because the position and angles set next are measured from the
    // camera.
    transform().setParent(&camera->transform(), false);
    transform().setLocalPosition(kBeforeCamera);
    transform().setLocalEulerAngles(kFacingCamera);
  }
  invoke(&FCTreat::OpenChest, kSecondsBeforeOpening);
}

void FCTreat::OpenChest() {
  // A prize without a chest animation still goes on to its panel, and so still pays.
  if (auto* chest = getComponent<kv::ChestAnimation>()) chest->open();
  invoke(&FCTreat::ShowPanel, kSecondsBeforePanel);
}

void FCTreat::ShowPanel() {
  kv::World& w = world();
  kv::SceneObject* panel = nullptr;
  if (const kv::SceneObject* original = PrizePanel.get()) {
    panel = w.instantiate(*original, kv::Vec3(0.0f), kv::kIdentityRotation);
    panel->setName(kPanelName);
  } else {
    kv::log::error("The prize " + object().name().str() + " has no panel to show");
  }
  // Settled even when no panel could be made. The text is looked up only after the panel's copy
  // exists, since that copy brings it.
  const std::string text = settleReward(StoreItem, CoinReward);
  if (auto* label = findComponent<kv::Text>(w, kDetail)) label->setText(text);
  object().setName(kRevealName);
}

std::string FCTreat::settleReward(std::string_view storeItem, int coinReward) {
  std::string text;
  try {
    // The reward and the removal of the pending record are saved together: a record left behind
    // after payment would be paid again when a MissionHandler next starts, and one removed alone
    // would lose the prize.
    kv::Transaction whole(kv::PlayerData::current().database());
    // Coins take precedence: with 100 coins and an item both set, only the coins are given.
    if (coinReward > 0) {
      give(KavorelStoreAssets::COIN_CURRENCY.itemId, coinReward);
      text = "You won " + std::to_string(coinReward) + " coins!";
    } else if (!storeItem.empty()) {
      give(storeItem, 1);
      // A good the catalogue does not know is still given; the text then names nothing.
      text = "You won a new item:\n";
      if (auto found = GoodsInventory::instance().FindItem(storeItem)) {
        text += found.value()->name;
      }
    }
    // Reached with neither reward set as well, so an empty prize does not stay pending.
    kv::SecureSettings::deleteKey(keys::PendingPrize);
    whole.commit();
  } catch (const kv::DatabaseError& error) {
    kv::log::error("A prize was not saved: " + std::string(error.what()));
  }
  return text;
}

void FCTreat::onDestroy() {
  // Nothing to bring back when the screen went first, or goes with the prize (a scene change).
  if (kv::SceneObject* hud = hud_.get(); hud && !hud->isDestroying()) hud->setActive(true);
  kv::SceneObject* screen = RetryUI.get();
  if (!screen || screen->isDestroying()) return;
  screen->setActive(true);
  const auto balance =
      GoodsInventory::instance().BalanceOf(KavorelStoreAssets::COIN_CURRENCY.itemId);
  // An unreadable balance leaves the figure already shown.
  if (auto* shown = findComponent<kv::Text>(world(), kBalance); shown && balance) {
    shown->setText(std::to_string(balance.value()));
  }
}

}  // namespace game
