#include "game/scoring/MissionHandler.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <variant>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/InQuotes.h"
#include "engine/storage/PlayerData.h"
#include "engine/storage/SecureSettings.h"
#include "engine/storage/SettingValue.h"
#include "engine/storage/Transaction.h"
#include "game/common/StoredKeys.h"
#include "game/common/Tags.h"
#include "game/run/PlayerController.h"
#include "game/scoring/FCTreat.h"
#include "game/store/GoodsInventory.h"

namespace game {
namespace {

using MissionType = MissionHandler::MissionType;
using Counts = MissionHandler::Counts;

constexpr std::array<std::string_view, 3> kSlots{keys::Mission1, keys::Mission2, keys::Mission3};
constexpr std::string_view kComplete = "complete";
constexpr std::string_view kReevaluate = "reevaluate";
constexpr std::string_view kUnknown = "unknown";
// Above this draw a prize is coins; at or below it a ship is tried first.
constexpr float kCoinDraw = 0.5f;

// Problems with stored values already in the log: the screens ask every second.
std::set<std::string> reportedProblems;

void reportOnce(const std::string& problem) {
  if (reportedProblems.insert(problem).second) kv::log::error(problem);
}

// A mission value as stored. Missing, or not opening (which the store reports), it reads as its
// default; holding another type than missions store there, it is reported and reads as its
// default too.
template <class T>
T readMissionValue(std::string_view key, T defaultValue) {
  const std::optional<kv::SettingValue> stored =
      kv::PlayerData::current().secureSettings().find(key);
  if (!stored) return defaultValue;
  if (const T* value = std::get_if<T>(&*stored)) return *value;
  reportOnce("Secure setting " + kv::inQuotes(key) +
             " holds a value of another type than missions keep there; reading its default");
  return defaultValue;
}

std::int64_t goalFor(const MissionType& type, std::int64_t level) {
  return type.squared ? type.goalStep * level * level : type.goalStep * level;
}

// Whether missions of this level can be handed out: a level from 1 whose goal fits the store.
bool isLevel(const MissionType& type, int level) {
  return level >= 1 && goalFor(type, level) <= INT_MAX;
}

// The level whose goal `goal` is, or 0 when no level of the type has it.
int levelOfGoal(const MissionType& type, int goal) {
  if (goal <= 0 || goal % type.goalStep != 0) return 0;
  const int steps = goal / type.goalStep;
  if (!type.squared) return steps;
  const int root = static_cast<int>(std::lround(std::sqrt(static_cast<double>(steps))));
  return root * root == steps ? root : 0;
}

const MissionType* typeOf(std::string_view key) {
  for (const MissionType& type : MissionHandler::MissionTypes) {
    if (type.key == key) return &type;
  }
  return nullptr;
}

std::string goalKey(std::string_view mission) {
  return std::string(mission) + std::string(keys::GoalSuffix);
}

std::string levelKey(const MissionType& type) {
  return std::string(keys::MissionTypeLevelPrefix) + std::string(type.key) +
         std::string(keys::MissionTypeLevelSuffix);
}

// The level the next mission of the type gets.
int nextLevelOf(const MissionType& type) {
  const std::string key = levelKey(type);
  const int level = readMissionValue(key, 1);
  if (isLevel(type, level)) return level;
  reportOnce("Secure setting " + kv::inQuotes(key) + " holds " + std::to_string(level) +
             ", which is no mission level; reading it as 1");
  return 1;
}

// Missions and prizes draw from sequences of their own: a draw from the run's would shift every
// spawn after it, so a run would not repeat from its seed depending on whether a slot was empty.
// Each one is derived from the run's seed, what it is for and how many missions have been handed
// out, so a script replays its missions and prizes while a player meets new ones every time.
enum class DrawFor : std::uint64_t { Mission = 1, Prize = 2 };
kv::RandomStream drawsFor(DrawFor purpose) {
  std::uint64_t handedOut = 0;
  for (const MissionType& type : MissionHandler::MissionTypes) {
    handedOut += static_cast<std::uint64_t>(nextLevelOf(type) - 1);
  }
  return kv::RandomStream(kv::Random::seedValue() ^ (handedOut << 8) ^
                          static_cast<std::uint64_t>(purpose));
}

// A slot as stored, if it holds a sound mission.
struct SlotMission {
  const MissionType* type = nullptr;
  int goal = 0;
  int level = 0;  // the level the mission was handed out at, which its goal tells
};

SlotMission readSlot(std::string_view mission) {
  const std::string key = readMissionValue(mission, std::string());
  if (key.empty()) return {};
  const MissionType* type = typeOf(key);
  if (!type) {
    reportOnce("Secure setting " + kv::inQuotes(mission) + " holds " + kv::inQuotes(key) +
               ", which is no mission type; the slot counts as empty");
    return {};
  }
  const int goal = readMissionValue(goalKey(mission), 0);
  const int level = levelOfGoal(*type, goal);
  if (level == 0) {
    reportOnce("Secure setting " + kv::inQuotes(goalKey(mission)) + " holds " +
               std::to_string(goal) + ", which no " + std::string(type->key) +
               " mission has; the slot counts as empty");
    return {};
  }
  return {type, goal, level};
}

bool heldByAnotherSlot(std::string_view typeKey, std::string_view mission) {
  for (std::string_view slot : kSlots) {
    if (slot == mission) continue;
    const SlotMission other = readSlot(slot);
    if (other.type && other.type->key == typeKey) return true;
  }
  return false;
}

// What the type counts; with `progress` false the lifetime records include this run, which
// they will once it is recorded.
double counted(Counts counts, bool progress) {
  const bool addRun = !progress;
  switch (counts) {
    case Counts::LifetimeDistance:
      return kv::SecureSettings::getFloat(keys::DistanceLifetime, 0.0f) +
             (addRun ? PlayerController::totalDistanceTravelled : 0.0f);
    case Counts::LifetimeKills:
      return kv::SecureSettings::getInt(keys::EnemyKillsLifetime, 0) +
             (addRun ? PlayerController::totalKills : 0);
    case Counts::LifetimeCoins:
      return kv::SecureSettings::getInt(keys::CoinsLifetime, 0) +
             (addRun ? PlayerController::coinsCollected : 0);
    case Counts::RunDistanceWithoutBoosting:
      return PlayerController::totalDistanceTravelledWithoutBoosting;
    case Counts::RunKills:
      return PlayerController::totalKills;
    case Counts::RunCoins:
      return PlayerController::coinsCollected;
    case Counts::RunDistance:
      return PlayerController::totalDistanceTravelled;
  }
  return 0.0;
}

bool countsDistance(Counts counts) {
  return counts == Counts::LifetimeDistance || counts == Counts::RunDistanceWithoutBoosting ||
         counts == Counts::RunDistance;
}

// Distances with one digit after the point, counts as whole numbers.
std::string progressText(Counts counts, double value) {
  if (!countsDistance(counts)) return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

const std::vector<kv::TemplateRef>& shipList(int level) {
  switch (level) {
    case 1:
      return MissionHandler::Level1Rewards;
    case 2:
      return MissionHandler::Level2Rewards;
    case 3:
      return MissionHandler::Level3Rewards;
    default:
      return MissionHandler::Level4Rewards;
  }
}

const std::vector<kv::TemplateRef>& coinList(int level) {
  switch (level) {
    case 1:
      return MissionHandler::Level1RewardsRepeating;
    case 2:
      return MissionHandler::Level2RewardsRepeating;
    case 3:
      return MissionHandler::Level3RewardsRepeating;
    default:
      return MissionHandler::Level4RewardsRepeating;
  }
}

bool prizeOnShow() {
  return kv::World::hasCurrent() && kv::World::current().findWithTag(tags::Prize) != nullptr;
}

// The prize's reveal behaviour on a template or a copy, if it has one.
const FCTreat* revealOf(const kv::SceneObject* prize) {
  return prize ? prize->getComponent<FCTreat>() : nullptr;
}

// Whether the player holds the good a ship prize gives already, so giving it would add nothing.
bool ownsPrizeGood(const kv::SceneObject& prize) {
  const FCTreat* reveal = revealOf(&prize);
  if (!reveal || reveal->StoreItem.empty()) return false;
  return GoodsInventory::instance().BalanceOf(reveal->StoreItem).valueOr(0) > 0;
}

kv::Database& playerDatabase() {
  return kv::PlayerData::current().database();
}

struct RewardPaths {
  std::vector<kv::TemplateRef>* list;
  std::vector<std::string_view> paths;
};

}  // namespace

void MissionHandler::resetStatics() {
  for (auto* list :
       {&Level1Rewards, &Level2Rewards, &Level3Rewards, &Level4Rewards, &Level1RewardsRepeating,
        &Level2RewardsRepeating, &Level3RewardsRepeating, &Level4RewardsRepeating}) {
    list->clear();
  }
  reportedProblems.clear();
}

std::string MissionHandler::prizeFlagKey(std::string_view templateName) {
  return std::string(keys::HasPrizePrefix) + std::string(templateName);
}

void MissionHandler::start() {
  fillRewardLists();
  creditInterruptedPrize();
  for (std::string_view slot : kSlots) {
    if (!readSlot(slot).type) GenerateMission(slot);
  }
}

void MissionHandler::fillRewardLists() {
  if (!kv::Resources::hasCurrent()) return;
  const RewardPaths lists[] = {
      {&Level1Rewards, {"Prizes/PrizeShip1", "Prizes/PrizeShip2", "Prizes/PrizeShip3"}},
      {&Level2Rewards, {"Prizes/PrizeShip4", "Prizes/PrizeShip5", "Prizes/PrizeShip6"}},
      {&Level3Rewards,
       {"Prizes/PrizeShip7", "Prizes/PrizeShip8", "Prizes/PrizeShip9", "Prizes/PrizeShip10"}},
      {&Level4Rewards,
       {"Prizes/PrizeShip11", "Prizes/PrizeShip12", "Prizes/PrizeShip13", "Prizes/PrizeShip14"}},
      {&Level1RewardsRepeating, {"Prizes/coins_100"}},
      {&Level2RewardsRepeating, {"Prizes/coins_250"}},
      {&Level3RewardsRepeating, {"Prizes/coins_500"}},
      {&Level4RewardsRepeating, {"Prizes/coins_1000"}},
  };
  kv::Resources& resources = kv::Resources::current();
  for (const RewardPaths& entry : lists) {
    entry.list->clear();
    for (std::string_view path : entry.paths) {
      entry.list->push_back(
          {kv::Ref<kv::SceneObject>(resources.loadTemplate(path)), std::string(path)});
    }
  }
}

void MissionHandler::GenerateMission(std::string_view mission) {
  kv::RandomStream draws = drawsFor(DrawFor::Mission);
  for (;;) {
    const MissionType& type = MissionTypes[static_cast<std::size_t>(
        kv::Random::rangeFromBits(0, static_cast<int>(MissionTypes.size()), draws.next()))];
    const int level = nextLevelOf(type);
    // Never two slots of one type; the slot's own last type may come back.
    if (heldByAnotherSlot(type.key, mission)) continue;
    try {
      kv::Transaction whole(playerDatabase());
      kv::SecureSettings::setString(mission, type.key);
      kv::SecureSettings::setInt(goalKey(mission), static_cast<int>(goalFor(type, level)));
      kv::SecureSettings::setInt(levelKey(type), level + 1);
      whole.commit();
    } catch (const kv::DatabaseError& error) {
      kv::log::error("A new " + std::string(mission) + " was not saved: " + error.what());
    }
    return;
  }
}

std::string MissionHandler::GetMissionString(std::string_view mission) {
  const SlotMission stored = readSlot(mission);
  if (!stored.type) return {};
  std::string text(stored.type->text);
  if (const auto at = text.find("%s"); at != std::string::npos) {
    text.replace(at, 2, std::to_string(stored.goal));
  }
  return text;
}

std::string MissionHandler::GetMissionGoal(std::string_view mission) {
  const SlotMission stored = readSlot(mission);
  return std::to_string(stored.type ? stored.goal : 0);
}

std::string MissionHandler::EvaluateMission(std::string_view mission, bool progress) {
  const SlotMission stored = readSlot(mission);
  if (!stored.type) return std::string(kUnknown);
  const Counts counts = stored.type->counts;
  const double value = counted(counts, progress);
  if (!progress || value < stored.goal) return progressText(counts, value);
  // Met. Settling it saves several values (the prize's record, the new mission); a write that
  // fails undoes all of them. The prize is of the level the mission was handed out at. That is one
  // below the type's level key, unless that key was damaged since; the goal cannot be, once read as
  // sound.
  try {
    kv::Transaction whole(playerDatabase());
    if (!GivePrize(stored.level)) return std::string(kReevaluate);
    GenerateMission(mission);
    whole.commit();
    return std::string(kComplete);
  } catch (const kv::DatabaseError& error) {
    // Nothing of it was saved: the prize is withdrawn before it shows, and the mission stays
    // met for a later screen to settle.
    if (kv::SceneObject* prize = kv::World::current().findWithTag(tags::Prize)) {
      kv::World::current().destroy(prize);
    }
    kv::log::error("Completing " + std::string(mission) + " was not saved: " + error.what());
    return progressText(counts, value);
  }
}

bool MissionHandler::GivePrize(int level) {
  return GivePrize(level, kv::Random::unitFromBits(drawsFor(DrawFor::Prize).next()));
}

bool MissionHandler::GivePrize(int level, float draw) {
  if (prizeOnShow()) return false;
  if (Level4RewardsRepeating.empty()) fillRewardLists();
  // Missions are handed out from level 1.
  level = std::max(level, 1);
  if (draw > kCoinDraw) {
    GiveCoins(level);
    return true;
  }
  // The ships of the lower levels first: up to four levels of them, ending with this one's.
  for (int shipLevel = std::max(1, level - 3); shipLevel <= level; ++shipLevel) {
    if (GiveGoodPrize(shipLevel)) return true;
  }
  GiveCoins(level);
  return true;
}

void MissionHandler::GiveCoins(int level) {
  const std::vector<kv::TemplateRef>& list = coinList(level);
  if (list.empty()) {
    kv::log::error("No coin prize for level " + std::to_string(level) + ": no MissionHandler " +
                   "has filled the reward lists");
    return;
  }
  startPrize(list.front());
}

bool MissionHandler::GiveGoodPrize(int level) {
  for (const kv::TemplateRef& prize : shipList(level)) {
    const kv::SceneObject* ship = prize.get();
    if (!ship) continue;
    const std::string flag = prizeFlagKey(ship->name().str());
    // A ship the player holds already (its flag may have been lost) would add nothing.
    if (kv::SecureSettings::getBool(flag, false) || ownsPrizeGood(*ship)) continue;
    kv::SecureSettings::setBool(flag, true);
    startPrize(prize);
    return true;
  }
  return false;
}

void MissionHandler::startPrize(const kv::TemplateRef& prize) {
  const kv::SceneObject* original = prize.get();
  if (!original) {
    kv::log::error("The prize " + kv::inQuotes(prize.path) + " could not be loaded");
    return;
  }
  // Until its panel credits it, the prize is on record: a reveal cut short still pays.
  kv::SecureSettings::setString(keys::PendingPrize, prize.path);
  kv::World::current().instantiate(*original, kv::Vec3(0.0f), kv::kIdentityRotation);
}

void MissionHandler::creditInterruptedPrize() {
  const std::string pending = kv::SecureSettings::getString(keys::PendingPrize);
  if (pending.empty() || prizeOnShow() || !kv::Resources::hasCurrent()) return;
  const FCTreat* reveal = revealOf(kv::Resources::current().loadTemplate(pending));
  if (!reveal) {
    kv::log::error("The prize " + kv::inQuotes(pending) + " waiting to be credited has no FCTreat");
    kv::SecureSettings::deleteKey(keys::PendingPrize);
    return;
  }
  kv::log::debug("The reveal of " + kv::inQuotes(pending) +
                 " was cut short; its reward is credited now");
  FCTreat::settleReward(reveal->StoreItem, reveal->CoinReward);
}

}  // namespace game
