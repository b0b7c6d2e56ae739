/*
 * Adds the six social behaviours to the type registry, which is how a scene can create them by
 * name. A behaviour missing from this list could not be named there.
 */
#include "game/social/RegisterSocial.h"

#include "engine/core/TypeRegistry.h"
#include "game/social/FriendsPanel.h"
#include "game/social/GameCenter.h"
#include "game/social/LeaderboardScreen.h"
#include "game/social/LoadScores.h"
#include "game/social/Network.h"
#include "game/social/ShareConfirmation.h"

namespace game {

void registerSocial(kv::TypeRegistry& registry) {
  registry.add<GameCenter>();
  registry.add<LoadScores>();
  registry.add<Network>();
  registry.add<LeaderboardScreen>();
  registry.add<FriendsPanel>();
  registry.add<ShareConfirmation>();
}

}  // namespace game
