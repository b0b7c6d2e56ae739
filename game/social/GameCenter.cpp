/*
 * Activates the game-services client, then installs the social screens, and asks for sign-in only
 * when the local player is not yet authenticated.
 */
#include "game/social/GameCenter.h"

#include "engine/services/GameServices.h"
#include "game/social/SocialPanels.h"

namespace game {

void GameCenter::start() {
  kv::GameServices& services = kv::GameServices::current();
  services.setDebugLogging(false);
  services.activate();
  installSocialScreens();
  if (!services.localPlayer().authenticated) login();
}

void GameCenter::login() {
  kv::GameServices::current().authenticate([](bool /*ok*/) {});
}

}  // namespace game
