#pragma once

#include <array>
#include <filesystem>

#include "engine/services/SocialProfiles.h"

namespace kv {

// The social profiles of a game without online services: logging in succeeds at once as the
// local player, and a confirmed share is saved as a PNG and a text file in the player's data
// folder, the outcome saying where.
class LocalSocialProfiles final : public SocialProfiles {
 public:
  bool isLoggedIn(SocialProvider provider) const override;
  void logIn(SocialProvider provider) override;
  void logOut(SocialProvider provider) override;

  // Saves the picture and the text under `folder`/shares; the outcome names the picture's path.
  static ShareOutcome save(const std::filesystem::path& folder, const std::string& message,
                           const std::vector<std::uint8_t>& png);

 private:
  void post(SocialProvider provider, const std::string& message, const std::string& fileName,
            const std::vector<std::uint8_t>& png) override;

  std::array<bool, 3> loggedIn_{};
};

}  // namespace kv
