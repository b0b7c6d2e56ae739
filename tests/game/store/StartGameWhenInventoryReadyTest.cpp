#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/store/StartGameWhenInventoryReady.h"
#include "game/store/StoreInit.h"
#include "tests/game/store/GameFixture.h"

namespace game {
namespace {

const std::vector<std::string> kGameStarted{"Level 1-1", "Home"};

class StartGameWhenInventoryReadyTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    writeAsset("scenes/Level 1-1.json", R"({ "objects": [ { "name": "Stage" } ] })");
    writeAsset("scenes/Home.json", R"({ "objects": [ { "name": "HomeScreen" } ] })");
    startEngine(assets.path());
  }

  // The launch object; with the store's start-up, the inventory is ready as soon as it exists.
  void launch(bool withStore) {
    kv::SceneObject* launcher = world().createObject("StoreInit");
    if (withStore) launcher->addComponent<StoreInit>();
    launcher->addComponent<StartGameWhenInventoryReady>();
  }

  void runUntil(double seconds) {
    while (world().clock().time < seconds) engine->step();
  }
};

TEST_F(StartGameWhenInventoryReadyTest, StartsInTheFirstFrameOnceTheInventoryIsReadyAndOnlyOnce) {
  launch(true);
  runFrames(1);
  EXPECT_TRUE(StoreInit::IsStarted);
  EXPECT_EQ(loadedScenes, kGameStarted);
  // Past the latest start: the fallback must not start the game a second time.
  runUntil(20.0);
  EXPECT_EQ(loadedScenes, kGameStarted);
}

TEST_F(StartGameWhenInventoryReadyTest,
       StartsAtTheLatestAfterFifteenSecondsWhenTheInventoryNeverIs) {
  launch(false);
  runUntil(14.9);
  EXPECT_FALSE(StoreInit::IsStarted);
  EXPECT_TRUE(loadedScenes.empty());
  runUntil(15.1);
  EXPECT_TRUE(StoreInit::IsStarted);
  EXPECT_EQ(loadedScenes, kGameStarted);
  runUntil(40.0);
  EXPECT_EQ(loadedScenes, kGameStarted);
}

TEST_F(StartGameWhenInventoryReadyTest, LeavesAGameStartedElsewhereAlone) {
  launch(true);
  StoreInit::IsStarted = true;  // started by another path in the same frame
  runUntil(20.0);
  EXPECT_TRUE(loadedScenes.empty());
}

}  // namespace
}  // namespace game
