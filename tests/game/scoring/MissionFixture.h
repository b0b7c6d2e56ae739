#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/storage/PlayerData.h"
#include "engine/storage/SecureSettings.h"
#include "engine/storage/Statement.h"
#include "game/common/Tags.h"
#include "game/run/PlayerController.h"
#include "game/scoring/FCTreat.h"
#include "game/scoring/MissionHandler.h"
#include "game/store/GoodsInventory.h"
#include "tests/game/run/ScreenScenario.h"

namespace game::test {

// The real game scene with nothing arriving on the stage, after its first frame: the
// MissionHandler there has filled the reward lists and handed out the first missions.
class MissionFixture : public ScreenScenario {
 protected:
  void SetUp() override {
    ScreenScenario::SetUp();
    quietStage();
    runFrames(1);
  }

  static void setSlot(const std::string& slot, std::string_view type, int goal) {
    kv::SecureSettings::setString(slot, type);
    kv::SecureSettings::setInt(slot + "Goal", goal);
  }
  static std::string slotType(const std::string& slot) {
    return kv::SecureSettings::getString(slot);
  }
  static int slotGoal(const std::string& slot) { return kv::SecureSettings::getInt(slot + "Goal"); }
  static int typeLevel(int type) {
    return kv::SecureSettings::getInt("MissionType" + std::to_string(type) + "Level", 1);
  }

  // The run's counters, as a run would have left them.
  static void runCounters(float distance, float withoutBoosting, int kills, int coins) {
    PlayerController::totalDistanceTravelled = distance;
    PlayerController::totalDistanceTravelledWithoutBoosting = withoutBoosting;
    PlayerController::totalKills = kills;
    PlayerController::coinsCollected = coins;
  }

  // Marks prize ships `first` to `last` as given (the others as not).
  static void shipsGiven(int first, int last) {
    for (int ship = 1; ship <= 14; ++ship) {
      kv::SecureSettings::setBool("Has_PrizeShip" + std::to_string(ship),
                                  ship >= first && ship <= last);
    }
  }

  kv::SceneObject* prizeOnShow() { return world().findWithTag(tags::Prize); }

  // Takes the prize away as its panel's close button would, and lets it go.
  void closePrize() {
    ASSERT_TRUE(tap("CloseButton"));
    seconds(0.6);
    ASSERT_EQ(prizeOnShow(), nullptr);
  }

  // Removes a prize without showing it, and waits for it to be gone.
  void dropPrize() {
    if (kv::SceneObject* prize = prizeOnShow()) world().destroy(prize);
    runFrames(1);
  }

  static std::int64_t balanceOf(std::string_view item) {
    return GoodsInventory::instance().BalanceOf(item).valueOr(-1);
  }
  static std::int64_t coins() { return balanceOf("coin_currency"); }

  // Overwrites a stored value's sealed bytes, as a damaged file would.
  static void damage(std::string_view key) {
    kv::Statement update = kv::PlayerData::current().database().prepare(
        "UPDATE secure_settings SET sealed = x'00112233' WHERE key = ?1");
    update.bindText(1, key);
    update.run();
  }
};

}  // namespace game::test
