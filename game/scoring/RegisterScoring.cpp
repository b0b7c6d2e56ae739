#include "game/scoring/RegisterScoring.h"

#include "engine/assets/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "game/scoring/CountCoins.h"
#include "game/scoring/DistanceScoreText.h"
#include "game/scoring/FCTreat.h"
#include "game/scoring/MenuScoreText.h"
#include "game/scoring/MissionHandler.h"
#include "game/scoring/PrizeCanvas.h"
#include "game/scoring/ScoreRewards.h"
#include "game/scoring/ScoreText.h"
#include "game/scoring/UserInterface.h"

namespace game {

void registerScoring(kv::TypeRegistry& registry) {
  registry.add<ScoreText>();
  registry.add<UserInterface>();
  registry.add<ScoreRewards>();
  registry.add<MenuScoreText>();
  registry.add<DistanceScoreText>();
  registry.add<CountCoins>();
  registry.add<MissionHandler>();
  registry.add<FCTreat>();
  registry.add<PrizeCanvas>();
  kv::Resources::addConfigCheck(&ScoreRewards::CheckData);
}

}  // namespace game
