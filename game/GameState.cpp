/*
 * Clears the static state of the game's behaviours in one call, folder by folder, by way of their
 * own reset functions or by setting a public flag directly.
 */
#include "game/GameState.h"

#include "game/common/ComponentHelper.h"
#include "game/continuation/AdvertHandler.h"
#include "game/guide/DemoMode.h"
#include "game/guide/GuideReplay.h"
#include "game/guide/GuideScreen.h"
#include "game/run/LevelRuntime.h"
#include "game/run/PlayerController.h"
#include "game/run/RetryHandler.h"
#include "game/scoring/MissionHandler.h"
#include "game/scoring/ScoreRewards.h"
#include "game/social/LoadScores.h"
#include "game/social/SocialPanels.h"
#include "game/stage/MeshMerger.h"
#include "game/stage/WallObstacleCreator.h"
#include "game/store/GoodsInventory.h"
#include "game/store/StoreInit.h"

namespace game {

// Forgetting ComponentHelper's map costs nothing lasting: the next lookup by name builds it again
// from the type registry, which is not touched here.
void GameState::resetAll() {
  // common
  ComponentHelper::resetStatics();
  // run
  PlayerController::resetStatics();
  LevelRuntime::resetStatics();
  RetryHandler::resetStatics();
  // stage
  WallObstacleCreator::resetStatics();
  MeshMerger::resetStatics();
  // scoring
  ScoreRewards::resetStatics();
  MissionHandler::resetStatics();
  // store
  StoreInit::resetStatics();
  GoodsInventory::releaseInstance();
  // social
  LoadScores::resetStatics();
  uninstallSocialScreens();
  // guide
  DemoMode::DemoModeOn = false;
  // A plain public flag, so its starting value is written here and must match the one at its
  // definition.
  GuideScreen::GuideMode = false;
  GuideReplay::resetStatics();
  // continuation
  AdvertHandler::LastWatchedRewardAd = false;
}

}  // namespace game
