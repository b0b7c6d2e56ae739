/*
 * Holds the installed services client and the leaderboard screen, and supplies the base class's
 * default answers. Both live in function-local statics, built on first use, so they can be set or
 * asked for early in start-up; nothing here takes a lock.
 */
#include "engine/services/GameServices.h"

#include "engine/services/NotSignedInGameServices.h"
#include "services/protocol/Messages.h"

namespace kv {
namespace {

GameServices*& installed() {
  static GameServices* services = nullptr;
  return services;
}

std::function<void()>& leaderboardScreen() {
  static std::function<void()> screen;
  return screen;
}

}  // namespace

const LocalPlayer& GameServices::localPlayer() const {
  static const LocalPlayer nobody;
  return nobody;
}

std::string_view GameServices::inviteCodeAlphabet() {
  return services::protocol::kInviteCodeAlphabet;
}

std::size_t GameServices::inviteCodeLength() {
  return services::protocol::kInviteCodeLength;
}

bool GameServices::showLeaderboards() {
  const std::function<void()>& screen = leaderboardScreen();
  if (!screen) return false;
  screen();
  return true;
}

void GameServices::setLeaderboardScreen(std::function<void()> screen) {
  leaderboardScreen() = std::move(screen);
}

// The local client is built on the first call even when another is installed, so callers always
// get a usable reference.
GameServices& GameServices::current() {
  static NotSignedInGameServices local;
  GameServices* services = installed();
  return services ? *services : local;
}

void GameServices::setCurrent(GameServices* services) {
  installed() = services;
}

}  // namespace kv
