/*
 * Chooses between online and offline play from one configuration value, then builds and installs
 * the matching clients. Online, the HTTP worker and the pending scores come first, since the game
 * services hold references to both and the social profiles to the services and the worker.
 */
#include "engine/services/ServiceClients.h"

#include "engine/core/Log.h"
#include "engine/services/GameServices.h"
#include "engine/services/OfflineSocialProfiles.h"
#include "engine/services/OnlineGameServices.h"
#include "engine/services/OnlineSocialProfiles.h"
#include "engine/services/PendingScores.h"
#include "engine/storage/PlayerData.h"

namespace kv {

ServiceClients::ServiceClients(const nlohmann::json& config, PlayerData& playerData) {
  // A missing key or a value that is not a string counts as no address, so the game plays offline
  // without an error.
  const auto found = config.find(kServicesUrlConfigKey);
  std::string address =
      found != config.end() && found->is_string() ? found->get<std::string>() : std::string();
  if (!address.empty() && !address.starts_with("http://") && !address.starts_with("https://")) {
    log::error("services address \"" + address + "\" is not an http(s) address; playing offline");
    address.clear();
  }
  if (address.empty()) {
    localSocial_ = std::make_unique<OfflineSocialProfiles>();
    SocialProfiles::setCurrent(localSocial_.get());
    return;
  }
  http_ = std::make_unique<HttpWorker>(replies_);
  pending_ = std::make_unique<PendingScores>(playerData.database());
  games_ = std::make_unique<OnlineGameServices>(address, *http_, *pending_);
  onlineSocial_ = std::make_unique<OnlineSocialProfiles>(*games_, *http_);
  GameServices::setCurrent(games_.get());
  SocialProfiles::setCurrent(onlineSocial_.get());
}

ServiceClients::~ServiceClients() {
  // Offline play installed no game services, so there are none to take away.
  if (games_) GameServices::setCurrent(nullptr);
  SocialProfiles::setCurrent(nullptr);
  // The worker goes before the clients its callbacks would reach.
  http_.reset();
}

}  // namespace kv
