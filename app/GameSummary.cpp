#include "app/GameSummary.h"

#include <algorithm>
#include <vector>

#include "app/RunSummary.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerData.h"
#include "engine/storage/SecureSettings.h"
#include "game/common/StoredKeys.h"
#include "game/common/Tags.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/enemies/ObjectPooler.h"
#include "game/run/LevelRuntime.h"
#include "game/run/PlayerController.h"
#include "game/store/GoodsInventory.h"
#include "game/store/KavorelStoreAssets.h"

namespace kv::app {
namespace {

void reportRun(RunSummary& summary) {
  SceneObject* events = World::current().find(game::names::EventSystem);
  const auto* runtime = events ? events->getComponent<game::LevelRuntime>() : nullptr;
  if (!runtime) return;  // not the game scene
  summary.add("sector", static_cast<long long>(game::LevelRuntime::currentSector));
  summary.add("level", runtime->currentLevel);
  summary.add("distance", static_cast<double>(game::PlayerController::totalDistanceTravelled));
}

// The copies the scene's pools hold: each level-aware pool's copies once, however many level
// lists file them, and every copy the effect pools have made. A pool that keeps growing during
// a long session is a leak of scene objects.
long long pooledObjects(const World& world) {
  long long count = 0;
  std::vector<RefBase> copies;
  world.forEachObject([&](SceneObject& object) {
    if (const auto* pool = object.getComponent<game::ObjectPooler>()) {
      copies.clear();
      for (const auto* list :
           {&pool->Level1PooledObjects, &pool->Level15PooledObjects, &pool->Level2PooledObjects,
            &pool->Level25PooledObjects, &pool->Level3PooledObjects}) {
        for (const Ref<SceneObject>& copy : *list) {
          if (copy && std::find(copies.begin(), copies.end(), copy) == copies.end()) {
            copies.push_back(copy);
          }
        }
      }
      count += static_cast<long long>(copies.size());
    }
    if (const auto* pool = object.getComponent<game::GenericObjectPooler>()) {
      count += pool->countInstantiated;
    }
  });
  return count;
}

void reportWallet(RunSummary& summary) {
  const auto balance =
      game::GoodsInventory::instance().BalanceOf(game::KavorelStoreAssets::COIN_CURRENCY.itemId);
  if (!balance) {
    log::error("The summary has no coin balance: " + balance.message());
    return;
  }
  summary.add("coin_balance", static_cast<long long>(balance.value()));
}

// The records kept in the secure settings, as the retry and home screens show them.
void reportRecords(RunSummary& summary) {
  summary.add("high_score", static_cast<long long>(SecureSettings::getInt(game::keys::HighScore)));
  summary.add("distance_high_score",
              static_cast<double>(SecureSettings::getFloat(game::keys::DistanceHighScore)));
  summary.add("distance_lifetime",
              static_cast<double>(SecureSettings::getFloat(game::keys::DistanceLifetime)));
  summary.add("kills_lifetime",
              static_cast<long long>(SecureSettings::getInt(game::keys::EnemyKillsLifetime)));
  summary.add("coins_lifetime",
              static_cast<long long>(SecureSettings::getInt(game::keys::CoinsLifetime)));
}

}  // namespace

void registerGameSummary() {
  // Registration may run more than once in a process (tests); the reporter is added once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RunSummary::addReporter([](RunSummary& summary) {
    if (!World::hasCurrent()) return;
    reportRun(summary);
    if (PlayerData::hasCurrent()) {
      reportWallet(summary);
      reportRecords(summary);
    }
    summary.add("pooled_objects", pooledObjects(World::current()));
  });
}

}  // namespace kv::app
