#include "game/social/RegisterSocial.h"

#include "engine/core/TypeRegistry.h"
#include "game/social/GameCenter.h"
#include "game/social/LoadScores.h"
#include "game/social/Network.h"

namespace game {

void registerSocial(kv::TypeRegistry& registry) {
  registry.add<GameCenter>();
  registry.add<LoadScores>();
  registry.add<Network>();
}

}  // namespace game
