#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/InlineFunction.h"

namespace kv {

// The social networks a player can log in to, to share runs.
enum class SocialProvider { Twitter, Facebook, Google };

// "Twitter", "Facebook", "Google".
std::string_view socialProviderName(SocialProvider provider);

// Where a shared run went: its public address, or the file it was saved to.
struct ShareOutcome {
  bool posted = false;
  std::string where;
  std::string message;  // what to tell the player
};

// The player's social profiles: whether they are logged in to each provider, logging in and
// out, and sharing a picture with a text once the player has confirmed it.
//
// The confirmation is the game's own screen, installed with setConfirmation for whichever
// service is current; without one nothing is shared. It is told on the main thread how a share
// it confirmed went; login reports reach listeners there. The game reaches the installed service
// through current(). Until one is installed with setCurrent, a local OfflineSocialProfiles
// answers: never logged in, a login fails at once, and a confirmed share is saved in the
// player's data folder.
class SocialProfiles {
 public:
  // Told whether the player is logged in once the attempt is over.
  using LoginDone = InlineFunction<void(bool loggedIn)>;
  using LoginListener = std::function<void(SocialProvider, const std::string& profile)>;
  using ShareOutcomeShown = std::function<void(const ShareOutcome&)>;
  using Answer = std::function<void(bool confirmed)>;
  using Confirmation =
      std::function<void(const std::string& text, const std::vector<std::uint8_t>& png, Answer)>;

  virtual ~SocialProfiles() = default;

  // Starts the service once per installed instance; the launch listens for logins then.
  void initialise() { initialised_ = true; }
  bool initialised() const { return initialised_; }

  virtual bool isLoggedIn(SocialProvider provider) const = 0;
  // Whether sharing goes through a login to `provider`; a service that keeps shares itself
  // (the offline one saves them in the data folder) shares without one.
  virtual bool needsLoginToShare(SocialProvider /*provider*/) const { return true; }
  // Calls `done` when the login has succeeded or failed (possibly before returning); a login
  // that succeeded is also reported to the login listeners.
  virtual void logIn(SocialProvider provider, LoginDone done) = 0;
  // Calls `done` with whether the player is still logged in once the logout is over (possibly
  // before returning).
  virtual void logOut(SocialProvider provider, LoginDone done) = 0;

  // Asks the player to confirm, then shares `png` (may be empty: no picture) with `message`.
  // The confirmation screen is told the outcome; a declined confirmation shares nothing.
  void uploadImageWithConfirmation(SocialProvider provider, std::string message,
                                   std::string fileName, std::vector<std::uint8_t> png,
                                   int jpegQuality);

  void addLoginListener(LoginListener listener) { loginListeners_.push_back(std::move(listener)); }
  // The game's confirmation screen: `confirm` asks the player, `outcome` later shows how the
  // share went. Empty functions take it away again.
  static void setConfirmation(Confirmation confirm, ShareOutcomeShown outcome);

  // The installed service, or the local offline one.
  static SocialProfiles& current();
  // Installs `profiles` (not owned; it must stay alive while installed). Null puts the local
  // offline service back.
  static void setCurrent(SocialProfiles* profiles);

 protected:
  // Shares what the player confirmed; reports the outcome through shared(). A service that
  // cannot share says so.
  virtual void post(SocialProvider provider, const std::string& message,
                    const std::string& fileName, const std::vector<std::uint8_t>& png);
  void loggedIn(SocialProvider provider, const std::string& profile);
  void shared(const ShareOutcome& outcome);

 private:
  std::vector<LoginListener> loginListeners_;
  bool initialised_ = false;
};

}  // namespace kv
