#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"
#include "game/store/GoodsInventory.h"
#include "game/store/StoreInit.h"
#include "tests/game/store/GameFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using kv::test::LocalHttpServer;
using kv::test::LogCapture;
using kv::test::replyWith;

constexpr const char* kOffline =
    "*** DEBUG: No internet connection available, starting game with local store initialised.";

// The lines the store's start-up writes, in order, out of everything logged.
std::vector<std::string> startUpLines(const LogCapture& log) {
  std::vector<std::string> lines;
  for (const std::string& line : log.debugLines()) {
    if (line.starts_with("Currency balance:") || line == kOffline) lines.push_back(line);
  }
  return lines;
}

class StoreInitTest : public test::GameFixture {
 protected:
  // A launch scene with the store's start-up and something that belongs to the launch only.
  void writeLaunchScene() {
    writeAsset("scenes/Launch.json", R"({ "objects": [
      { "name": "StoreInit", "components": [ { "type": "StoreInit" } ] },
      { "name": "Splash" } ] })");
  }
};

TEST_F(StoreInitTest, StartUpWritesTheKeptCoinBalanceAndTheOfflineLine) {
  writeLaunchScene();
  startEngine(assets.path());
  ASSERT_TRUE(GoodsInventory::instance().Give("coin_currency", 250).ok());
  startEngine(assets.path());  // the next session

  LogCapture log;
  ASSERT_TRUE(world().loadSceneNow("Launch"));
  EXPECT_EQ(startUpLines(log), (std::vector<std::string>{"Currency balance:250", kOffline}));
  EXPECT_TRUE(GoodsInventory::instance().IsInitialized());
  EXPECT_FALSE(StoreInit::IsStarted);

  // From now on every change of a good's balance is written as it happens.
  log.clear();
  ASSERT_TRUE(GoodsInventory::instance().Give("a_default_spaceship", 1).ok());
  EXPECT_EQ(log.debugLines(),
            (std::vector<std::string>{"a_default_spaceship now has a balance of 1"}));
}

TEST_F(StoreInitTest, OnlyAPageThatAnswersCountsAsOnline) {
  LocalHttpServer online(replyWith(200, "<html>"));
  LocalHttpServer moved(replyWith(301, "moved", "Location: /elsewhere\r\n"));
  LocalHttpServer broken(replyWith(500, "broken"));
  struct Case {
    const char* what;
    std::string address;
    bool offline;
  };
  const std::vector<Case> cases{{"answering page", online.url(), false},
                                {"redirect", moved.url(), true},
                                {"server error", broken.url(), true},
                                {"refused", closedPort.url(), true}};
  writeLaunchScene();
  for (const Case& c : cases) {
    startEngine(assets.path(), c.address);  // a new session, with an inventory not yet open
    LogCapture log;
    ASSERT_TRUE(world().loadSceneNow("Launch")) << c.what;
    std::vector<std::string> expected{"Currency balance:0"};
    if (c.offline) expected.push_back(kOffline);
    EXPECT_EQ(startUpLines(log), expected) << c.what;
  }
}

TEST_F(StoreInitTest, WithoutAConfiguredProbeAddressTheStartUpSaysSoAndGoesOnOffline) {
  writeLaunchScene();
  startEngine(assets.path());
  engine->resources().overrideConfig({{"probeUrl", nullptr}});
  LogCapture log;
  ASSERT_TRUE(world().loadSceneNow("Launch"));
  EXPECT_EQ(startUpLines(log), (std::vector<std::string>{"Currency balance:0", kOffline}));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("probeUrl"), std::string::npos) << log.errors()[0];
}

TEST_F(StoreInitTest, StartGameLoadsTheGameAloneAndThenTheHomeScreenAtTheEndOfTheFrame) {
  writeLaunchScene();
  writeAsset("scenes/Level 1-1.json", R"({ "objects": [ { "name": "Stage" } ] })");
  writeAsset("scenes/Home.json", R"({ "objects": [ { "name": "HomeScreen" } ] })");
  startEngine(assets.path());
  ASSERT_TRUE(world().loadSceneNow("Launch"));
  loadedScenes.clear();

  StoreInit::StartGame();
  EXPECT_TRUE(StoreInit::IsStarted);
  EXPECT_NE(world().find("Splash"), nullptr) << "loads wait for the end of the frame";
  EXPECT_TRUE(loadedScenes.empty());

  runFrames(1);
  EXPECT_EQ(loadedScenes, (std::vector<std::string>{"Level 1-1", "Home"}));
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{"DontDestroyOnLoad", "Level 1-1", "Home"}));
  EXPECT_EQ(world().activeScene()->name(), kv::Name("Level 1-1"));
  EXPECT_EQ(world().find("Splash"), nullptr);
  EXPECT_NE(world().find("Stage"), nullptr);
  EXPECT_NE(world().find("HomeScreen"), nullptr);
  EXPECT_NE(world().find("StoreInit"), nullptr) << "the store's object outlives the launch scene";

  // A later start-up of the store (a new launch) clears the flag again.
  world().createObject("Relaunch")->addComponent<StoreInit>();
  EXPECT_FALSE(StoreInit::IsStarted);
}

// The real launch scene starts the game: "Level 1-1" alone with its ship, then "Home" over it,
// without an error on the way, and the store's object stays.
TEST_F(StoreInitTest, TheLaunchSceneStartsTheGame) {
  kv::registerEngineComponents();  // the scenes are built of the engine's components too
  startEngine(KAVOREL_SOURCE_ASSETS);
  ASSERT_EQ(world().buildScenes().front(), kv::Name("Launch"));
  LogCapture log;
  ASSERT_TRUE(world().loadSceneNow(world().buildScenes().front()));
  // The probe is refused (offline): the game starts 3 s later.
  runFrames(265);
  EXPECT_FALSE(StoreInit::IsStarted);
  runFrames(15);
  EXPECT_TRUE(StoreInit::IsStarted);
  EXPECT_EQ(loadedScenes, (std::vector<std::string>{"Launch", "Level 1-1", "Home"}));
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{"DontDestroyOnLoad", "Level 1-1", "Home"}));
  EXPECT_NE(world().findWithTag(tags::Player), nullptr) << "the run built no ship";
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
  runFrames(10);
  EXPECT_NE(world().find("StoreInit"), nullptr);
}

}  // namespace
}  // namespace game
