#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace kv {
class LoadContext;
class Resources;
}  // namespace kv

namespace game {

// The start-up of the store, on the object "StoreInit" of the launch scene. When it is created
// it keeps its object across scene loads, has balance changes written to the debug log, opens
// the game's inventory and, once the inventory is ready, writes the coin balance and checks
// the connection. It also owns StartGame, the one way the game scenes are started.
class StoreInit : public kv::Behaviour {
  KV_BEHAVIOUR(StoreInit)
 public:
  // The configuration key of the connectivity probe address (the command line's --probe-url
  // replaces it).
  static constexpr std::string_view kProbeUrlConfigKey = "probeUrl";
  // The scenes StartGame loads: the game scene alone, then the home screen on top.
  static constexpr std::string_view kGameScene = "Level 1-1";
  static constexpr std::string_view kHomeScene = "Home";

  // True once StartGame has run in this process; the start-up sets it back to false.
  static inline bool IsStarted = false;

  // Loads "Level 1-1" as the only scene and then "Home" on top of it. Both are requests, carried
  // out in that order at the end of the frame.
  static void StartGame();

  // The connectivity probe: a blocking GET of at most 5 s. Empty text means "no internet";
  // otherwise the first 80 characters of the page, NUL-padded.
  static std::string GetHtmlFromUri(const std::string& address);
  // The configured probe address; empty (and an error logged) when the configuration has none.
  static std::string ProbeAddress();

  // The validator's check of what the start-up needs from the data: the two scenes StartGame
  // loads and the probe address.
  static void CheckData(kv::Resources& resources, const nlohmann::json& config,
                        kv::LoadContext& context);

  // Back to a fresh process: the game has not started.
  static void resetStatics();

 private:
  void awake() override;
  // Starts the social-profile service (sharing a run) with a listener for its login report,
  // which writes "Logged in as: " and the profile.
  void InitialiseSocialProfiles();
  static void OnInventoryInitialized();
};

}  // namespace game
