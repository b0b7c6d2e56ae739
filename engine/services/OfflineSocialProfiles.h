#pragma once

#include <filesystem>

#include "engine/services/SocialProfiles.h"

namespace kv {

// The social profiles of a game without online services: there is no account to log in to, so
// the player is never logged in and a login fails at once; a share needs no login: once
// confirmed it is saved as a PNG and a text file in the player's data folder, the outcome saying
// where.
class OfflineSocialProfiles final : public SocialProfiles {
 public:
  bool isLoggedIn(SocialProvider) const override { return false; }
  void logIn(SocialProvider, LoginDone done) override {
    if (done) done(false);
  }
  void logOut(SocialProvider, LoginDone done) override {
    if (done) done(false);
  }
  bool needsLoginToShare(SocialProvider) const override { return false; }

  // Saves the picture (if any) and the text under `folder`/shares; the outcome names the
  // picture's path, or the text's when there is no picture.
  static ShareOutcome save(const std::filesystem::path& folder, const std::string& message,
                           const std::vector<std::uint8_t>& png);

 private:
  void post(SocialProvider provider, const std::string& message, const std::string& fileName,
            const std::vector<std::uint8_t>& png) override;
};

}  // namespace kv
