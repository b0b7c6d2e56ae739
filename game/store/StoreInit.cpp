/*
 * Opens the inventory and the social profiles when the launch scene's object wakes, and holds the
 * switch to the game scenes. Once the inventory is ready, OnInventoryInitialized logs the coin
 * balance and probes the connection, whose result only decides a debug line. IsStarted is the
 * shared state: StartGame sets it, StartGameWhenInventoryReady polls it, awake and resetStatics
 * clear it. StartGame does not test the flag itself, so its caller has to.
 */
#include "game/store/StoreInit.h"

#include "engine/assets/DataReading.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/HttpProbe.h"
#include "engine/services/SocialProfiles.h"
#include "game/store/GoodsInventory.h"
#include "game/store/KavorelStoreAssets.h"

namespace game {

void StoreInit::StartGame() {
  IsStarted = true;
  kv::World& world = kv::World::current();
  // The single load has to come first, as it would replace a home screen loaded before it.
  world.loadScene(kv::Name(kGameScene), kv::SceneLoadMode::Single);
  world.loadScene(kv::Name(kHomeScene), kv::SceneLoadMode::Additive);
}

std::string StoreInit::GetHtmlFromUri(const std::string& address) {
  return kv::HttpProbe().getHtmlFromUri(address);
}

std::string StoreInit::ProbeAddress() {
  const nlohmann::json& config = kv::Resources::current().config();
  const auto found = config.find(kProbeUrlConfigKey);
  // get_ptr yields null when the value is not a string, so a missing key, a number and an empty
  // text all end in the same logged error instead of an exception.
  const std::string* address =
      found != config.end() ? found->get_ptr<const std::string*>() : nullptr;
  if (!address || address->empty()) {
    kv::log::error("config.json: \"" + std::string(kProbeUrlConfigKey) +
                   "\" should name the page the connectivity probe reads");
    return {};
  }
  return *address;
}

void StoreInit::CheckData(kv::Resources& resources, const nlohmann::json& config,
                          kv::LoadContext& context) {
  for (std::string_view scene : {kGameScene, kHomeScene}) {
    if (resources.sceneExists(scene)) continue;
    resources.errors().add("no scene \"" + std::string(scene) + "\" (looked for " +
                           resources.relativeName(resources.sceneFile(scene)) +
                           "), which the launch scene starts the game with");
  }
  std::string address;
  kv::data::requireMember(address, config, kProbeUrlConfigKey, context);
}

void StoreInit::awake() {
  // Cleared so that a launch scene loaded again can start the game again.
  IsStarted = false;
  world().dontDestroyOnLoad(object());

  // A second launch scene in one process finds the inventory open and its listeners in place.
  GoodsInventory& inventory = GoodsInventory::instance();
  if (!inventory.IsInitialized()) {
    // Both listeners go in before Initialize, so a report made during that call is heard.
    inventory.AddGoodBalanceListener(&GoodsInventory::LogGoodBalance);
    inventory.AddInitializedListener(&StoreInit::OnInventoryInitialized);
    inventory.Initialize();
  }
  InitialiseSocialProfiles();
}

void StoreInit::InitialiseSocialProfiles() {
  kv::SocialProfiles& profiles = kv::SocialProfiles::current();
  if (profiles.initialised()) return;  // a second launch scene in one session
  profiles.addLoginListener([](kv::SocialProvider, const std::string& profile) {
    kv::log::debug("Logged in as: " + profile);
  });
  profiles.initialise();
}

void StoreInit::OnInventoryInitialized() {
  if (!KavorelStoreAssets::GetCurrencies().empty()) {
    const auto coins = GoodsInventory::instance().CurrencyAt(0);
    if (coins) {
      kv::log::debug("Currency balance:" + std::to_string(coins.value().balance));
    } else {
      kv::log::error(coins.message());
    }
  }
  // Nothing waits for the answer: the launch starts the game either way.
  const std::string address = ProbeAddress();
  // An empty address skips the request, and with it the blocking wait; it counts as no connection.
  if (address.empty() || GetHtmlFromUri(address).empty()) {
    kv::log::debug(
        "*** DEBUG: No internet connection available, starting game with local store "
        "initialised.");
  }
}

void StoreInit::resetStatics() {
  IsStarted = false;
}

}  // namespace game
