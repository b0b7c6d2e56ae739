#include "game/scoring/CountCoins.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/common/FindComponent.h"
#include "game/run/PlayerController.h"
#include "game/scoring/ScoreRewards.h"
#include "game/store/GoodsInventory.h"
#include "game/store/KavorelStoreAssets.h"

namespace game {
namespace {

const kv::Name kBalance{"Balance"};
const kv::Name kCoinsCollected{"CoinsCollected"};
constexpr float kPauseBeforeCounting = 1.0f;
constexpr float kPerCoin = 0.015f;

void setTextOf(kv::Name name, int value) {
  if (auto* text = findComponent<kv::Text>(kv::World::current(), name)) {
    text->setText(std::to_string(value));
  }
}

}  // namespace

void CountCoins::describe(kv::FieldList& fields) {
  fields.KV_FIELD(coinsCollected).KV_FIELD(coinsCollectedCounter).KV_FIELD(coinBalance);
}

void CountCoins::start() {
  coinsCollected = coinsCollectedCounter = PlayerController::coinsCollected;
  // The final hit banked the run's coins with its records; what the wreck picked up since is
  // banked now, into the lifetime count as much as into the balance.
  int banked = PlayerController::coinsBanked;
  if (const int late = coinsCollected - banked; late > 0 && ScoreRewards::BankCoins(late)) {
    banked = coinsCollected;
  }
  countedUp_ = banked;
  const auto balance =
      GoodsInventory::instance().BalanceOf(KavorelStoreAssets::COIN_CURRENCY.itemId);
  if (!balance) kv::log::error("Coin balance unreadable: " + balance.message());
  // Shown from the balance before this run's coins, counting up to the balance as it is.
  coinBalance = static_cast<int>(balance.valueOr(0)) - countedUp_;
  show();
  startRoutine(Count());
  // Counted once: a continued run starts its tally afresh.
  PlayerController::coinsCollected = 0;
  PlayerController::coinsBanked = 0;
}

void CountCoins::show() {
  setTextOf(kBalance, coinBalance);
  setTextOf(kCoinsCollected, coinsCollectedCounter);
}

kv::Routine CountCoins::Count() {
  // The balance was credited in full before the count-up; the count-up is only a display, and
  // it never shows coins that did not reach the balance.
  co_await kv::WaitSeconds{kPauseBeforeCounting};
  for (int i = 1; i <= countedUp_; ++i) {
    ++coinBalance;
    --coinsCollectedCounter;
    show();
    co_await kv::WaitSeconds{kPerCoin};
  }
}

}  // namespace game
