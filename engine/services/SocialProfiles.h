#pragma once

#include <string_view>

#include "engine/core/InlineFunction.h"

namespace kv {

// The social networks a player can log in to, to share runs.
enum class SocialProvider { Twitter, Facebook, Google };

// "Twitter", "Facebook", "Google".
std::string_view socialProviderName(SocialProvider provider);

// The player's social profiles: whether they are logged in to each provider, and logging in and
// out. The game reaches the installed service through current(). Until one is installed with
// setCurrent, a local OfflineSocialProfiles answers: never logged in, and a login fails at once.
class SocialProfiles {
 public:
  // Told whether the player is logged in once the attempt is over.
  using LoginDone = InlineFunction<void(bool loggedIn)>;

  virtual ~SocialProfiles() = default;

  virtual bool isLoggedIn(SocialProvider provider) const = 0;
  // Calls `done` when the login has succeeded or failed (possibly before returning).
  virtual void logIn(SocialProvider provider, LoginDone done) = 0;
  virtual void logOut(SocialProvider provider) = 0;

  // The installed service, or the local offline one.
  static SocialProfiles& current();
  // Installs `profiles` (not owned; it must stay alive while installed). Null puts the local
  // offline service back.
  static void setCurrent(SocialProfiles* profiles);
};

// Without a connection there is no account to log in to.
class OfflineSocialProfiles final : public SocialProfiles {
 public:
  bool isLoggedIn(SocialProvider) const override { return false; }
  void logIn(SocialProvider, LoginDone done) override {
    if (done) done(false);
  }
  void logOut(SocialProvider) override {}
};

}  // namespace kv
