/*
 * Holds the installed social service and the game's confirmation screen in process-wide statics,
 * and carries a share from request to outcome. The screen is asked first, a yes calls the
 * service's own post(), and that reports back through shared(), which tells the screen.
 */
#include "engine/services/SocialProfiles.h"

#include "engine/core/Log.h"
#include "engine/services/OfflineSocialProfiles.h"

namespace kv {
namespace {

// Returns a reference to the pointer itself, so setCurrent can assign through it.
SocialProfiles*& installed() {
  static SocialProfiles* profiles = nullptr;
  return profiles;
}

struct ConfirmationScreen {
  SocialProfiles::Confirmation confirm;
  SocialProfiles::ShareOutcomeShown outcome;
};

ConfirmationScreen& confirmationScreen() {
  static ConfirmationScreen screen;
  return screen;
}

}  // namespace

std::string_view socialProviderName(SocialProvider provider) {
  switch (provider) {
    case SocialProvider::Twitter:
      return "Twitter";
    case SocialProvider::Facebook:
      return "Facebook";
    case SocialProvider::Google:
      return "Google";
  }
  return "";
}

void SocialProfiles::uploadImageWithConfirmation(SocialProvider provider, std::string message,
                                                 std::string fileName,
                                                 std::vector<std::uint8_t> png,
                                                 int /*jpegQuality*/) {
  // The picture goes as the PNG it is; the quality only matters to a provider that re-encodes.
  const ConfirmationScreen& screen = confirmationScreen();
  // The outcome callback is not called here: the log line is the sole trace of the dropped share.
  if (!screen.confirm) {
    log::error("sharing: there is no confirmation screen, so nothing is shared");
    return;
  }
  // The answer may come long after this call returns, so it carries its own copies of the text and
  // picture. The service itself is captured as a bare pointer and must still be alive then.
  screen.confirm(message, png, [this, provider, message, fileName, png](bool confirmed) {
    if (confirmed) post(provider, message, fileName, png);
  });
}

void SocialProfiles::setConfirmation(Confirmation confirm, ShareOutcomeShown outcome) {
  confirmationScreen() = {std::move(confirm), std::move(outcome)};
}

void SocialProfiles::post(SocialProvider provider, const std::string& /*message*/,
                          const std::string& /*fileName*/,
                          const std::vector<std::uint8_t>& /*png*/) {
  // Reported as a failed share with no address, for instance "Twitter sharing is not available",
  // so the player still gets an answer.
  shared({false, {}, std::string(socialProviderName(provider)) + " sharing is not available"});
}

void SocialProfiles::loggedIn(SocialProvider provider, const std::string& profile) {
  for (const LoginListener& listener : loginListeners_) listener(provider, profile);
}

void SocialProfiles::shared(const ShareOutcome& outcome) {
  log::debug("sharing: " + outcome.message);
  // The screen may have been taken away since the player confirmed, or been installed without an
  // outcome callback; calling an empty function would throw.
  if (const ConfirmationScreen& screen = confirmationScreen(); screen.outcome) {
    screen.outcome(outcome);
  }
}

SocialProfiles& SocialProfiles::current() {
  static OfflineSocialProfiles offline;
  SocialProfiles* profiles = installed();
  // The pointer is looked up on every call, so a reference kept from an earlier call does not
  // follow a later setCurrent.
  return profiles ? *profiles : offline;
}

void SocialProfiles::setCurrent(SocialProfiles* profiles) {
  installed() = profiles;
}

}  // namespace kv
