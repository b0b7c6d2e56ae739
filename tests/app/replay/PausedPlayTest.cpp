#include <gtest/gtest.h>

#include "app/replay/StateHash.h"
#include "engine/EngineComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Settings.h"
#include "game/common/Tags.h"
#include "game/run/CameraShake.h"
#include "game/run/Menu.h"
#include "tests/game/store/GameFixture.h"

namespace kv::app {
namespace {

// Two runs of the real game scene with the same seed and no input, one of them paused for a
// while with the camera shaking: once it plays on, it must be the run that was never paused.
class PausedPlayTest : public game::test::GameFixture {
 protected:
  StateHash playOn(int pausedFrames) {
    engine.reset();
    game::GameState::resetAll();
    registerEngineComponents();
    startEngine(KAVOREL_SOURCE_ASSETS);
    Settings::setInt("HasSeenGuide", 1);
    EXPECT_TRUE(world().loadSceneNow("Level 1-1"));
    runFrames(90);
    // A shake that outlasts the pause, as a boost's or the fatal hit's does.
    EXPECT_NE(game::CameraShake::shakeCamera(world(), 0.7f, 3.0f), nullptr);
    runFrames(30);
    auto* menu = world().find(game::names::EventSystem)->getComponent<game::Menu>();
    if (pausedFrames > 0) {
      menu->PauseGame();
      runFrames(pausedFrames);
      menu->ResumeGame();
    }
    runFrames(360);
    return hashState(world(), engine->playerData());
  }
};

TEST_F(PausedPlayTest, APausedRunPlaysOnAsIfItHadNeverStopped) {
  const StateHash straight = playOn(0);
  const StateHash paused = playOn(200);
  // The stores are left out: the second run starts from the first one's player data.
  for (const StateHash::Part part :
       {StateHash::Ship, StateHash::Objects, StateHash::Run, StateHash::RandomSource}) {
    EXPECT_EQ(paused.parts[part], straight.parts[part])
        << StateHash::partName(part) << ": paused " << paused.describe(part) << ", never paused "
        << straight.describe(part);
  }
}

}  // namespace
}  // namespace kv::app
