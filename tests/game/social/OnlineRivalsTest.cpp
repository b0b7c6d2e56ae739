#include <gtest/gtest.h>

#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/GameServices.h"
#include "engine/services/PendingScores.h"
#include "engine/storage/PlayerData.h"
#include "engine/ui/Text.h"
#include "game/run/PlayerController.h"
#include "game/social/LoadScores.h"
#include "game/store/StoreInit.h"
#include "tests/game/store/GameFixture.h"
#include "tests/support/LocalService.h"

namespace game {
namespace {

namespace protocol = services::protocol;
namespace paths = services::protocol::paths;

const std::string kDistance = "kavorel.best_distance";

// The game against a real leaderboard service on loopback (its own redis-server): launches with
// the real assets, signs in, builds the rival table and plays.
class OnlineRivalsTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    kv::registerEngineComponents();
  }
  // A launch of the game on this test's player data, pointed at the local service.
  void launchGame() {
    engine.reset();
    kv::EngineOptions options;
    options.assetsRoot = KAVOREL_SOURCE_ASSETS;
    options.dataDir = data.path();
    options.configOverrides["probeUrl"] = service.url() + std::string(paths::kHealth);
    options.configOverrides["servicesUrl"] = service.url();
    engine = std::make_unique<kv::Engine>(options);
    GameState::resetAll();
    engine->world().loadScene(0);
  }
  // Frames until `done` holds, at most `limit` frames (answers come from another thread).
  template <class Condition>
  bool stepUntil(Condition done, int limit = 2000) {
    for (int i = 0; i < limit && !done(); ++i) {
      engine->step();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  const kv::Text* text(const char* name) {
    kv::SceneObject* holder = engine->world().find(name);
    return holder ? holder->getComponent<kv::Text>() : nullptr;
  }
  void report(const kv::test::ServicePlayer& player, std::int64_t miles) {
    auto result = service.client().Post(
        paths::boardScores(kDistance).c_str(), player.headers(),
        protocol::encode(protocol::ScoreReport{player.id, miles, 600.0}), "application/json");
    ASSERT_TRUE(result && result->status == 200);
  }

  kv::test::LocalService service;
};

TEST_F(OnlineRivalsTest, AFriendsBestIsAnnouncedAtItsMile) {
  // Ann plays elsewhere and has flown 5 miles; Cat, a stranger, 9.
  const kv::test::ServicePlayer ann = service.createPlayer("Ann");
  const kv::test::ServicePlayer cat = service.createPlayer("Cat");
  report(ann, 5);
  report(cat, 9);

  // Bob's first launch creates his account; Ann adds him by his invite code.
  launchGame();
  ASSERT_TRUE(stepUntil([] { return kv::GameServices::current().isSignedIn(); }));
  const kv::LocalPlayer bob = kv::GameServices::current().localPlayer();
  auto added = service.client().Post(std::string(paths::kFriends).c_str(), ann.headers(),
                                     protocol::encode(protocol::FriendRequest{{}, bob.inviteCode}),
                                     "application/json");
  ASSERT_TRUE(added && added->status == 200);

  // The next launch signs in as the same Bob and builds the table: Ann as a friend, Cat from the
  // public rows.
  launchGame();
  ASSERT_TRUE(
      stepUntil([] { return StoreInit::IsStarted && !LoadScores::_friendsDisplay.empty(); }));
  EXPECT_EQ(kv::GameServices::current().localPlayer().id, bob.id);
  ASSERT_TRUE(stepUntil([] { return LoadScores::_friendsDisplay.contains(9); }));
  EXPECT_EQ(LoadScores::_friendsDisplay.at(5).userName, "Ann");
  EXPECT_EQ(LoadScores::_friendsRank.at(ann.id), 2);

  // A run: the play button reloads the game scene alone.
  engine->world().loadScene(kv::Name("Level 1-1"), kv::SceneLoadMode::Single);
  engine->step();
  engine->step();
  PlayerController::totalDistanceTravelled = 4.2f;
  engine->step();
  const kv::SceneObject* label = engine->world().find("LeaderboardUpcoming");
  ASSERT_NE(label, nullptr) << "the label shows a mile before";
  EXPECT_EQ(text("LeaderboardUpcomingText")->text(), "2. Ann");

  PlayerController::totalDistanceTravelled = 5.05f;
  engine->step();
  ASSERT_NE(engine->world().find("LeaderboardUpcomingAnim"), nullptr) << "the banner slides down";
  EXPECT_EQ(text("LeaderboardUpcomingAnimText")->text(), "2. Ann");
  const kv::SceneObject* marker = engine->world().find("ScoreMarker(Clone)");
  ASSERT_NE(marker, nullptr) << "a marker post is set up";
  const auto* name = marker->transform().find("ProfileName");
  ASSERT_NE(name, nullptr);
}

TEST_F(OnlineRivalsTest, ScoresKeptOfflineAreSentOnTheNextLaunchThatSignsIn) {
  launchGame();
  ASSERT_TRUE(stepUntil([] { return kv::GameServices::current().isSignedIn(); }));
  const std::string me = kv::GameServices::current().localPlayer().id;
  // Reports made while signed out (a launch without the service) wait in the player's data.
  {
    kv::PendingScores pending(kv::PlayerData::current().database());
    pending.keep({12, kDistance, 300.0});
    pending.keep({7, kDistance, 300.0});                // worse: the board's kept best stays 12
    pending.keep({999999, "kavorel.best_score", 1.0});  // refused as implausible, then dropped
  }
  launchGame();
  ASSERT_TRUE(stepUntil([] { return kv::GameServices::current().isSignedIn(); }));
  ASSERT_TRUE(stepUntil(
      [] { return kv::PendingScores(kv::PlayerData::current().database()).all().empty(); }));
  const kv::test::ServicePlayer probe = service.createPlayer("Probe");
  auto page = service.client().Get((paths::boardScores(kDistance) + "?start=top&rows=5").c_str(),
                                   probe.headers());
  ASSERT_TRUE(page);
  const auto rows = protocol::decode<protocol::ScoresPage>(page->body);
  ASSERT_EQ(rows.value->rows.size(), 1u);
  EXPECT_EQ(rows.value->rows[0].playerId, me);
  EXPECT_EQ(rows.value->rows[0].value, 12);
}

}  // namespace
}  // namespace game
