#pragma once

#include "engine/services/HttpWorker.h"
#include "engine/services/OnlineGameServices.h"
#include "engine/services/SocialProfiles.h"

namespace kv {

// The social profiles of kavorel-services: a login is recorded on the player's account there
// (the display name is the account's), and a confirmed share is posted to the service, which
// serves it at a public address. A share the service cannot take is saved locally instead.
class OnlineSocialProfiles final : public SocialProfiles {
 public:
  OnlineSocialProfiles(OnlineGameServices& games, HttpWorker& http) : games_(games), http_(http) {}

  bool isLoggedIn(SocialProvider provider) const override;
  void logIn(SocialProvider provider, LoginDone done) override;
  void logOut(SocialProvider provider, LoginDone done) override;

 private:
  void post(SocialProvider provider, const std::string& message, const std::string& fileName,
            const std::vector<std::uint8_t>& png) override;
  void changeLogin(SocialProvider provider, bool in, LoginDone done);

  OnlineGameServices& games_;
  HttpWorker& http_;
};

}  // namespace kv
