#include "game/scoring/CountCoins.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/common/FindComponent.h"
#include "game/run/PlayerController.h"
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
  const auto balance =
      GoodsInventory::instance().BalanceOf(KavorelStoreAssets::COIN_CURRENCY.itemId);
  if (!balance) kv::log::error("Coin balance unreadable: " + balance.message());
  coinBalance = static_cast<int>(balance.valueOr(0));
  show();
  startRoutine(Count());
  // Counted once: a continued run starts its tally afresh.
  PlayerController::coinsCollected = 0;
}

void CountCoins::show() {
  setTextOf(kBalance, coinBalance);
  setTextOf(kCoinsCollected, coinsCollectedCounter);
}

kv::Routine CountCoins::Count() {
  // The balance is credited in full before the count-up; the count-up is only a display.
  if (coinsCollected > 0) {
    if (auto given = GoodsInventory::instance().Give(KavorelStoreAssets::COIN_CURRENCY.itemId,
                                                     coinsCollected);
        !given) {
      // Counting up a balance that did not grow would show coins the player does not have.
      kv::log::error("The run's " + std::to_string(coinsCollected) +
                     " coins were not credited: " + given.message());
      co_return;
    }
  }
  co_await kv::WaitSeconds{kPauseBeforeCounting};
  for (int i = 1; i <= coinsCollected; ++i) {
    ++coinBalance;
    --coinsCollectedCounter;
    show();
    co_await kv::WaitSeconds{kPerCoin};
  }
}

}  // namespace game
