#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/services/HttpWorker.h"
#include "engine/services/MainThreadQueue.h"

namespace kv {

class OfflineSocialProfiles;
class OnlineGameServices;
class OnlineSocialProfiles;
class PendingScores;
class PlayerData;

// The game's clients of the online services, installed as GameServices::current() and
// SocialProfiles::current() for as long as this lives. With a service address (the configured
// "servicesUrl", which --services replaces) they talk to kavorel-services there; without one the
// game plays offline: not signed in, shares saved in the data folder.
class ServiceClients {
 public:
  static constexpr std::string_view kServicesUrlConfigKey = "servicesUrl";

  ServiceClients(const nlohmann::json& config, PlayerData& playerData);
  ~ServiceClients();
  ServiceClients(const ServiceClients&) = delete;
  ServiceClients& operator=(const ServiceClients&) = delete;

  bool online() const { return games_ != nullptr; }
  // Runs the callbacks of the answers that came in; the engine calls it as each frame starts.
  void deliverReplies() { replies_.deliver(); }

 private:
  MainThreadQueue replies_;
  std::unique_ptr<HttpWorker> http_;
  std::unique_ptr<PendingScores> pending_;
  std::unique_ptr<OnlineGameServices> games_;
  std::unique_ptr<OnlineSocialProfiles> onlineSocial_;
  std::unique_ptr<OfflineSocialProfiles> localSocial_;
};

}  // namespace kv
