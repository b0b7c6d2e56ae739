/*
 * Carries social logins and shares over the leaderboard service's account, using the game-services
 * client for sign-in, request building and player state. A login change signs in first, sends the
 * change, then takes over the account in the answer, which is where the login state is read from.
 * A share the service does not accept is saved to local files instead. Both the client and the
 * HTTP worker are used again inside callbacks, so they must still exist when answers arrive.
 */
#include "engine/services/OnlineSocialProfiles.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/OfflineSocialProfiles.h"
#include "engine/storage/PlayerData.h"
#include "services/protocol/Messages.h"
#include "services/protocol/Paths.h"

namespace kv {
namespace {

namespace protocol = services::protocol;
namespace paths = services::protocol::paths;

}  // namespace

bool OnlineSocialProfiles::isLoggedIn(SocialProvider provider) const {
  const auto& logins = games_.localPlayer().socialLogins;
  return std::find(logins.begin(), logins.end(), socialProviderName(provider)) != logins.end();
}

void OnlineSocialProfiles::logIn(SocialProvider provider, LoginDone done) {
  changeLogin(provider, true, std::move(done));
}

void OnlineSocialProfiles::logOut(SocialProvider provider, LoginDone done) {
  changeLogin(provider, false, std::move(done));
}

void OnlineSocialProfiles::changeLogin(SocialProvider provider, bool in, LoginDone done) {
  // The lambda below is copied into two nested callbacks; sharing the pointer keeps them all on
  // one caller's callback.
  auto finished = std::make_shared<LoginDone>(std::move(done));
  auto tell = [this, provider, finished] {
    // Reports the state now in force, not whether the request worked: a failed logout still gives
    // true, a successful one false.
    if (*finished) (*finished)(isLoggedIn(provider));
  };
  // Logging in needs the account, so a player not yet signed in signs in first.
  games_.authenticate([this, provider, in, tell](bool signedIn) {
    if (!signedIn) {
      tell();
      log::error(std::string("social login: not signed in to the leaderboard service; ") +
                 std::string(socialProviderName(provider)) + " stays as it was");
      return;
    }
    const std::string path =
        std::string(paths::kSocialPrefix) + std::string(socialProviderName(provider));
    http_.send(
        games_.request(in ? "PUT" : "DELETE", path, in ? "{}" : ""),
        [this, provider, in, tell](const HttpResponse& response) {
          if (!response.ok()) {
            log::error(
                "social login with " + std::string(socialProviderName(provider)) + " failed (" +
                (response.status ? "HTTP " + std::to_string(response.status) : response.error) +
                ")");
            tell();
            return;
          }
          // Must come before the callers are told, since the login state they hear is read from
          // this account.
          games_.updateAccount(response.body);
          if (in) loggedIn(provider, games_.localPlayer().userName);
          tell();
        });
  });
}

// The outcome is reported once, either with the service's link or from the local save.
void OnlineSocialProfiles::post(SocialProvider /*provider*/, const std::string& message,
                                const std::string& /*fileName*/,
                                const std::vector<std::uint8_t>& png) {
  // The picture's bytes are copied unchanged into a string, which may hold zeros.
  const protocol::ShareRequest share{message, std::string(png.begin(), png.end())};
  http_.send(
      games_.request("POST", paths::kShares, protocol::encode(share)),
      [this, message, png](const HttpResponse& response) {
        const auto reply = response.status == 201
                               ? protocol::decode<protocol::ShareReply>(response.body)
                               : protocol::Decoded<protocol::ShareReply>{};
        if (reply) {
          shared({true, reply.value->url, "Shared at " + reply.value->url});
          return;
        }
        log::error("sharing: the leaderboard service did not take the run (" +
                   (response.status ? "HTTP " + std::to_string(response.status) : response.error) +
                   "); saving it here instead");
        shared(OfflineSocialProfiles::save(PlayerData::current().directory().path(), message, png));
      });
}

}  // namespace kv
