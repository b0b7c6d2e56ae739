/*
 * Drives the chain of requests that LoadScores makes at launch, from the online probe through
 * sign-in, friends, scores and profiles to the start of the game. A local web page answers the
 * probe, and a scripted client answers the rest from tables. The tests then read the static rival
 * table, keyed by mile, and the list of loaded scenes. Failed, stalled and offline launches must
 * start the game as well, so the scene list matters as much as the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/GameServices.h"
#include "game/social/LoadScores.h"
#include "game/store/StoreInit.h"
#include "tests/game/store/GameFixture.h"

namespace game {
namespace {

using kv::PlayerProfile;
using kv::ScoreRow;
using kv::ScoresResult;

// A game-services client that answers the launch's chain from tables the test sets, and counts
// what it was asked. Answers come at once; `failAt` makes one step fail.
class ScriptedServices final : public kv::GameServices {
 public:
  // Names the step that is to fail; None lets the whole chain succeed.
  enum class Step { None, Authenticate, Friends, FriendScores, PublicScores, NextPage, Users };

  kv::LocalPlayer player{false, "me", "Me", "CODE", {}, {}};
  ScoresResult friendScores{true, 0, {}, {}};
  // Of the three results, only this one carries "next", the mark that there is more to ask for.
  ScoresResult publicScores{true, 0, {}, "next"};
  ScoresResult nextPage{true, 0, {}, {}};
  std::vector<PlayerProfile> users;  // what user lookups find (filtered by the ids asked)
  Step failAt = Step::None;
  int calls = 0;

  bool isSignedIn() const override { return player.authenticated; }
  const kv::LocalPlayer& localPlayer() const override { return player; }
  // The player's state is set before the answer goes out, so the callback already sees the right
  // sign-in state.
  void authenticate(Done done) override {
    ++calls;
    player.authenticated = failAt != Step::Authenticate;
    done(player.authenticated);
  }
  void loadFriends(Done done) override {
    ++calls;
    done(failAt != Step::Friends);
  }
  // Serves friends and public alike and picks both the table and the step to fail by the
  // collection asked for. A default result stands for failure.
  void loadScores(std::string_view, kv::ScoresStart, int, kv::ScoresCollection collection,
                  ScoresDone done) override {
    ++calls;
    const bool friends = collection == kv::ScoresCollection::Friends;
    if (failAt == (friends ? Step::FriendScores : Step::PublicScores)) {
      done(ScoresResult{});
    } else {
      done(friends ? friendScores : publicScores);
    }
  }
  void loadMoreScores(std::string_view, int, ScoresDone done) override {
    ++calls;
    done(failAt == Step::NextPage ? ScoresResult{} : nextPage);
  }
  // The answer carries no success flag, so failing means finding nobody. Profiles come back in the
  // order of `users`, not of the ids, and unknown ids are left out.
  void loadUsers(const std::vector<std::string>& ids, UsersDone done) override {
    ++calls;
    std::vector<PlayerProfile> found;
    if (failAt != Step::Users) {
      for (const PlayerProfile& user : users) {
        if (std::find(ids.begin(), ids.end(), user.id) != ids.end()) found.push_back(user);
      }
    }
    done(found);
  }
  void reportScore(const kv::ScoreReport&, ReportDone done) override {
    if (done) done(false);
  }
};

class LoadScoresTest : public test::GameFixture {
 protected:
  // The scenes need only exist so that the game's start can load them. The config gives the boards
  // short ids, and "d" is the one the rival table is expected to use.
  void SetUp() override {
    GameFixture::SetUp();
    kv::GameServices::setCurrent(&services);
    writeAsset("scenes/Level 1-1.json", R"({ "objects": [ { "name": "Stage" } ] })");
    writeAsset("scenes/Home.json", R"({ "objects": [ { "name": "HomeScreen" } ] })");
    writeAsset("config.json", R"({ "leaderboards": { "score": "s", "distance": "d",
                                   "distanceLifetime": "dl", "killsLifetime": "kl" } })");
  }
  // The base is torn down first, with the client still in place; the pointer is cleared before the
  // client itself is destroyed.
  void TearDown() override {
    GameFixture::TearDown();
    kv::GameServices::setCurrent(nullptr);
  }

  // The launch object with its LoadScores; `online` points the probe at a page that answers.
  void launch(bool online = true) {
    startEngine(assets.path(), online ? page.url() : std::string());
    kv::GameServices::setCurrent(&services);  // the engine installed its own offline client
    world().createObject("StoreInit")->addComponent<LoadScores>();
  }
  // The time is a point on the world's clock and not a duration, so a second call carries on from
  // the first: 2.9 and then 3.1 adds 0.2 s.
  void runUntil(double seconds) {
    while (world().clock().time < seconds) engine->step();
  }
  // An empty string means that nobody holds the mile.
  static std::string holderOf(int miles) {
    const auto found = LoadScores::_friendsDisplay.find(miles);
    return found == LoadScores::_friendsDisplay.end() ? std::string() : found->second.id;
  }

  kv::test::LocalHttpServer page{kv::test::replyWith(200, "<html>online</html>")};
  ScriptedServices services;
};

// Compared as a whole list, so the order counts and a second start of the game would fail too.
const std::vector<std::string> kGameStarted{"Level 1-1", "Home"};

TEST_F(LoadScoresTest, OfflineTheGameStartsThreeSecondsAfterTheProbeWithoutAnyServiceCall) {
  launch(/*online=*/false);
  // Checking at 2.9 and 3.1 s brackets the three-second wait from both sides.
  runUntil(2.9);
  EXPECT_TRUE(loadedScenes.empty());
  runUntil(3.1);
  EXPECT_EQ(loadedScenes, kGameStarted);
  EXPECT_EQ(services.calls, 0);
}

TEST_F(LoadScoresTest, BuildsTheRivalTableFromFriendsAndBothPublicPages) {
  // Ann and the player stand on both boards, so the table has to cope with the same person
  // arriving twice.
  services.player.friends = {{"ann", "Ann"}, {"bob", "Bob"}};
  services.friendScores.rows = {{"ann", 30, 1}, {"me", 20, 2}, {"bob", 12, 3}};
  services.publicScores.rows = {{"zed", 40, 7}, {"ann", 30, 8}, {"me", 20, 9}};
  services.nextPage.rows = {{"yan", 11, 10}, {"xia", 5, 11}};
  services.users = {{"zed", "Zed"}, {"ann", "Ann"}, {"me", "Me"}, {"yan", "Yan"}, {"xia", "Xia"}};
  launch();
  runFrames(2);

  EXPECT_EQ(LoadScores::DistanceLeaderboard, "d");
  // Two friends and 51 further slots: one for the player and 50 for the public.
  EXPECT_EQ(LoadScores::_userIds.size(), 2u + 51u);
  EXPECT_EQ(holderOf(30), "ann");
  EXPECT_EQ(holderOf(12), "bob");
  EXPECT_EQ(holderOf(40), "zed");
  EXPECT_EQ(holderOf(11), "yan");
  EXPECT_EQ(LoadScores::_friendsDisplay.at(40).userName, "Zed");
  EXPECT_EQ(LoadScores::_friendsRank.at("zed"), 7);
  EXPECT_EQ(LoadScores::_friendsRank.at("xia"), 11);
  EXPECT_EQ(loadedScenes, kGameStarted) << "the end of the second page starts the game";
}

TEST_F(LoadScoresTest, APlayerWithNoFriendsHasFiftyOneSlotsAndIsTheirOnlyFriend) {
  launch();
  runFrames(2);
  EXPECT_EQ(LoadScores::_userIds.size(), 51u);
  ASSERT_EQ(LoadScores::_friends.size(), 1u);
  EXPECT_EQ(LoadScores::_friends.begin()->first, "me");
}

TEST_F(LoadScoresTest, AFriendKeepsADistanceAStrangerAlsoHolds) {
  services.player.friends = {{"ann", "Ann"}};
  services.friendScores.rows = {{"ann", 25, 1}};
  services.publicScores.rows = {{"ann", 25, 3}, {"zed", 25, 4}};
  services.users = {{"ann", "Ann"}, {"zed", "Zed"}};
  // A tie between strangers is settled at random, so one seed could favour Ann by luck. A fair
  // toss would choose her five times running only once in 32.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    GameState::resetAll();
    kv::Random::seed(seed);
    launch();
    runFrames(2);
    EXPECT_EQ(holderOf(25), "ann") << "seed " << seed;
  }
}

TEST_F(LoadScoresTest, EqualStrangersAreSettledByACoinToss) {
  services.publicScores.rows = {{"zed", 25, 3}, {"yan", 25, 4}};
  services.users = {{"zed", "Zed"}, {"yan", "Yan"}};
  int secondWon = 0;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    GameState::resetAll();
    launch();
    // The engine seeded the game's generator; the chain's only draw is the toss.
    kv::Random::seed(seed);
    // Draws the number that the chain will draw, to know the winner beforehand. Seeding again
    // rewinds the generator, so the chain gets the same value; above 0.5 the second row wins.
    const bool secondWins = kv::Random::value() > 0.5f;
    kv::Random::seed(seed);
    runFrames(2);
    EXPECT_EQ(holderOf(25), secondWins ? "yan" : "zed") << "seed " << seed;
    secondWon += secondWins ? 1 : 0;
  }
  // Both outcomes must turn up among the 16 seeds, or a fixed winner could pass unnoticed.
  EXPECT_GT(secondWon, 0);
  EXPECT_LT(secondWon, 16);
}

TEST_F(LoadScoresTest, PublicProfilesBeyondTheFreeSlotsAreLeftOut) {
  for (int i = 0; i < 60; ++i) {
    const std::string id = "p" + std::to_string(i);
    // Player i stands at 100 - i miles with rank i + 1, so no two share a mile and the table has
    // no ties to settle.
    services.publicScores.rows.push_back({id, 100 - i, i + 1});
    services.users.push_back({id, "P" + std::to_string(i)});
  }
  launch();
  runFrames(2);
  // One slot is the player's own; 50 remain for the public players.
  EXPECT_EQ(LoadScores::_randoms.size(), 50u);
  EXPECT_EQ(LoadScores::_userIdsCount, 51);
  // p49 is the fiftieth public player and takes the last slot, at 51 miles. p50, at 50 miles, is
  // the first without one.
  EXPECT_EQ(holderOf(100 - 49), "p49");
  EXPECT_EQ(holderOf(100 - 50), "") << "a row whose profile was left out is skipped";
}

TEST_F(LoadScoresTest, EveryFailedStepStartsTheGameAtOnce) {
  using Step = ScriptedServices::Step;
  services.publicScores.rows = {{"zed", 40, 1}};  // so that the chain reaches the next page
  services.users = {{"zed", "Zed"}};
  // The user lookup is not in this list: finding nobody makes the chain wait instead of ending it,
  // which the next test covers.
  for (Step step : {Step::Authenticate, Step::Friends, Step::FriendScores, Step::PublicScores,
                    Step::NextPage}) {
    GameState::resetAll();
    // The scene list and the client belong to the fixture, so each pass sets them back itself: no
    // scenes loaded, a new step to fail and the player signed out.
    loadedScenes.clear();
    services.failAt = step;
    services.player.authenticated = false;
    launch();
    runFrames(2);
    EXPECT_EQ(loadedScenes, kGameStarted) << "failing step " << static_cast<int>(step);
  }
}

TEST_F(LoadScoresTest, AStalledChainStillStartsTheGameFifteenSecondsLater) {
  services.publicScores.rows = {{"zed", 40, 1}};
  services.failAt = ScriptedServices::Step::Users;  // the lookup finds nobody: the chain waits
  launch();
  // 14.9 and 15.1 s bracket the time limit, and running on to 40 s leaves room for a second start
  // to show itself.
  runUntil(14.9);
  EXPECT_TRUE(loadedScenes.empty());
  runUntil(15.1);
  EXPECT_EQ(loadedScenes, kGameStarted);
  runUntil(40.0);
  EXPECT_EQ(loadedScenes, kGameStarted) << "started once";
}

}  // namespace
}  // namespace game
