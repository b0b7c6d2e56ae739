#include "game/scoring/ScoreRewards.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/assets/DataReading.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/GameServices.h"
#include "engine/services/PendingScores.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/PlayerData.h"
#include "engine/storage/SecureSettings.h"
#include "engine/storage/Transaction.h"
#include "game/common/StoredKeys.h"
#include "game/common/Tags.h"
#include "game/guide/DemoMode.h"
#include "game/store/GoodsInventory.h"
#include "game/store/KavorelStoreAssets.h"

namespace game {
namespace {

kv::Database& playerDatabase() {
  return kv::PlayerData::current().database();
}

// Signed in, the value goes to the board once what it reports has been saved (at once outside a
// transaction). Otherwise it is kept with the run's records for the next launch that signs in
// (the board keeps only its best such value).
void post(bool signedIn, std::int64_t value, const std::string& leaderboard, double seconds) {
  if (leaderboard.empty()) return;
  const kv::ScoreReport report{value, leaderboard, seconds};
  if (!signedIn) {
    kv::PendingScores(playerDatabase()).keep(report);
    return;
  }
  playerDatabase().whenCommitted(
      [report] { kv::GameServices::current().reportScore(report, nullptr); });
}

double lifetimeSeconds() {
  return static_cast<double>(kv::SecureSettings::getFloat(keys::FlightSecondsLifetime, 0.0f));
}

// Runs `report` as one transaction; false, with `what` in the log, when it did not land.
template <class Report>
bool asOneWhole(const char* what, Report report) {
  try {
    kv::Transaction whole(playerDatabase());
    if (!report()) return false;
    whole.commit();
    return true;
  } catch (const kv::DatabaseError& error) {
    kv::log::error(std::string(what) + " not saved: " + error.what());
    return false;
  }
}

// The members of "leaderboards" in config.json, one per board.
constexpr const char* kBoardKeys[] = {"score", "distance", "distanceLifetime", "killsLifetime"};

void readIdentifier(const nlohmann::json& boards, const char* key, std::string& into) {
  const auto found = boards.find(key);
  if (found == boards.end() || !found->is_string()) {
    kv::log::error(std::string("config.json: leaderboards.") + key +
                   " is missing or not a string; that board is not posted to");
    return;
  }
  into = found->get<std::string>();
}

}  // namespace

void ScoreRewards::resetStatics() {
  ScoreLeaderboard.clear();
  DistanceLeaderboard.clear();
  DistanceLifetimeLeaderboard.clear();
  KillsLifetimeLeaderboard.clear();
  runSeconds_ = 0.0;
  secondsInLifetime_ = 0.0;
}

void ScoreRewards::start() {
  runSeconds_ = 0.0;
  secondsInLifetime_ = 0.0;
  startRivals();
  kv::World& w = world();
  if (w.find(names::GuideScreen) || w.find(names::HomeScreen)) return;
  LoadLeaderboardIdentifiers();
}

void ScoreRewards::update() {
  if (!DemoMode::DemoModeOn) runSeconds_ += kv::Time::deltaTime();
  updateRivals();
}

void ScoreRewards::LoadLeaderboardIdentifiers() {
  if (!kv::Resources::hasCurrent()) return;
  const nlohmann::json& config = kv::Resources::current().config();
  const auto boards = config.find("leaderboards");
  if (boards == config.end() || !boards->is_object()) {
    kv::log::error("config.json has no \"leaderboards\" object; results are not posted");
    return;
  }
  readIdentifier(*boards, "score", ScoreLeaderboard);
  readIdentifier(*boards, "distance", DistanceLeaderboard);
  readIdentifier(*boards, "distanceLifetime", DistanceLifetimeLeaderboard);
  readIdentifier(*boards, "killsLifetime", KillsLifetimeLeaderboard);
}

void ScoreRewards::CheckData(kv::Resources&, const nlohmann::json& config,
                             kv::LoadContext& context) {
  const auto boards = config.find("leaderboards");
  context.pushPath("leaderboards");
  if (boards == config.end()) {
    context.error("missing: the identifiers of the four leaderboards");
  } else if (!boards->is_object()) {
    context.error("expected an object, found " + kv::detail::describeJson(*boards));
  } else {
    for (const char* key : kBoardKeys) {
      std::string identifier;
      kv::data::requireMember(identifier, *boards, key, context);
    }
  }
  context.popPath();
}

bool ScoreRewards::ReportRun(const RunResults& run) {
  return asOneWhole("The run's results were", [&] {
    ReportScore(run.score);
    ReportDistance(run.distance, run.distanceInLifetime);
    ReportEnemyKills(run.kills, run.killsInLifetime);
    return BankCoins(run.coins);
  });
}

bool ScoreRewards::BankCoins(int coins) {
  return asOneWhole("Coins were", [&] {
    ReportCoinCollection(coins);
    if (coins <= 0) return true;
    if (auto given =
            GoodsInventory::instance().Give(KavorelStoreAssets::COIN_CURRENCY.itemId, coins);
        !given) {
      kv::log::error(std::to_string(coins) + " coins not credited: " + given.message());
      return false;
    }
    return true;
  });
}

void ScoreRewards::ReportScore(int score) {
  const bool signedIn = kv::GameServices::current().isSignedIn();
  if (score > kv::SecureSettings::getInt(keys::HighScore, 0)) {
    kv::SecureSettings::setInt(keys::HighScore, score);
  }
  post(signedIn, score, ScoreLeaderboard, runSeconds_);
}

void ScoreRewards::ReportDistance(float distance, float alreadyInLifetime) {
  const bool signedIn = kv::GameServices::current().isSignedIn();
  const float lifetime =
      kv::SecureSettings::getFloat(keys::DistanceLifetime, 0.0f) + (distance - alreadyInLifetime);
  if (distance > kv::SecureSettings::getFloat(keys::DistanceHighScore, 0.0f)) {
    kv::SecureSettings::setFloat(keys::DistanceHighScore, distance);
  }
  kv::SecureSettings::setFloat(keys::DistanceLifetime, lifetime);
  // The flight time the lifetime totals were earned over, for the service's plausibility check.
  kv::SecureSettings::setFloat(
      keys::FlightSecondsLifetime,
      static_cast<float>(lifetimeSeconds() + (runSeconds_ - secondsInLifetime_)));
  secondsInLifetime_ = runSeconds_;
  post(signedIn, static_cast<std::int64_t>(distance), DistanceLeaderboard, runSeconds_);
  post(signedIn, static_cast<std::int64_t>(lifetime), DistanceLifetimeLeaderboard,
       lifetimeSeconds());
}

void ScoreRewards::ReportEnemyKills(int kills, int alreadyInLifetime) {
  const bool signedIn = kv::GameServices::current().isSignedIn();
  GoodsInventory& inventory = GoodsInventory::instance();
  const std::string_view currency = KavorelStoreAssets::ENEMY_LIFETIME.itemId;
  const auto balance = inventory.BalanceOf(currency);
  std::int64_t before = 0;
  if (balance) {
    before = balance.value();
  } else {
    // Counting from 0 would overwrite the lifetime total with this run alone.
    kv::log::error("Lifetime kills balance unreadable (" + balance.message() +
                   "); counting on from the stored record");
    before = kv::SecureSettings::getInt(keys::EnemyKillsLifetime, 0);
  }
  const int newKills = kills - alreadyInLifetime;
  const std::int64_t value = before + newKills;
  kv::SecureSettings::setInt(keys::EnemyKillsLifetime, static_cast<int>(value));
  if (newKills > 0) {
    if (auto given = inventory.Give(currency, newKills); !given) {
      kv::log::error("Lifetime kills not credited: " + given.message());
    }
  }
  post(signedIn, value, KillsLifetimeLeaderboard, lifetimeSeconds());
}

void ScoreRewards::ReportCoinCollection(int coins) {
  kv::SecureSettings::setInt(keys::CoinsLifetime,
                             kv::SecureSettings::getInt(keys::CoinsLifetime, 0) + coins);
}

}  // namespace game
