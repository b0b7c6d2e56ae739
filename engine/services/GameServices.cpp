#include "engine/services/GameServices.h"

#include "engine/services/NotSignedInGameServices.h"

namespace kv {
namespace {

GameServices*& installed() {
  static GameServices* services = nullptr;
  return services;
}

}  // namespace

const LocalPlayer& GameServices::localPlayer() const {
  static const LocalPlayer nobody;
  return nobody;
}

bool GameServices::showLeaderboards() {
  if (!isSignedIn() || !leaderboardScreen_) return false;
  leaderboardScreen_();
  return true;
}

GameServices& GameServices::current() {
  static NotSignedInGameServices local;
  GameServices* services = installed();
  return services ? *services : local;
}

void GameServices::setCurrent(GameServices* services) {
  installed() = services;
}

}  // namespace kv
