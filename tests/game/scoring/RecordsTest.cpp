/*
 * Reports finished runs through ScoreRewards and reads them back from SecureSettings and the goods
 * inventory, to pin which records are replaced, which add up and what is posted to the
 * leaderboards. The fixture makes its own recording client the current one for the length of a
 * test, so posts land in a list that can be compared in order. One test follows a run's coins from
 * the static counter into the balance as CountCoins works on the end-of-run screen. A last one,
 * without the fixture, checks the wording of the distance label.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/GameServices.h"
#include "engine/storage/SecureSettings.h"
#include "engine/ui/Text.h"
#include "game/scoring/CountCoins.h"
#include "game/scoring/DistanceScoreText.h"
#include "game/scoring/ScoreRewards.h"
#include "game/store/GoodsInventory.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

// Game services that remember what they were asked to post.
class RecordingServices final : public kv::GameServices {
 public:
  struct Post {
    std::int64_t value;
    std::string board;
    bool operator==(const Post&) const = default;
  };

  // Starts signed out; a test switches it on midway to compare reports made before and after
  // signing in.
  bool signedIn = false;
  std::vector<Post> posts;

  bool isSignedIn() const override { return signedIn; }
  // Keeps the value and the board in call order and answers before returning. The callback may be
  // empty, hence the test before it is called.
  void reportScore(const kv::ScoreReport& report, ReportDone done) override {
    posts.push_back({report.value, report.leaderboardId});
    if (done) done(true);
  }
  void authenticate(SignInDone done) override { done(signedIn); }
  bool showLeaderboards() override { return signedIn; }
};

class RecordsFixture : public ShooterFixture {
 protected:
  // The board names are statics of ScoreRewards. Giving each its own name lets a test tell from a
  // post which record it came from.
  void SetUp() override {
    ShooterFixture::SetUp();
    kv::GameServices::setCurrent(&services);
    ScoreRewards::ScoreLeaderboard = "best-score";
    ScoreRewards::DistanceLeaderboard = "best-distance";
    ScoreRewards::DistanceLifetimeLeaderboard = "lifetime-distance";
    ScoreRewards::KillsLifetimeLeaderboard = "lifetime-kills";
  }
  // The client is a member of the fixture, so the global pointer to it is cleared before the
  // fixture is destroyed and the pointer dangles.
  void TearDown() override {
    kv::GameServices::setCurrent(nullptr);
    ShooterFixture::TearDown();
  }

  // The order matters to the test that compares posts: score, then distance with its lifetime
  // total, then kills. Coins add no post.
  static void report(int score, float distance, int kills, int coins) {
    ScoreRewards::ReportScore(score);
    ScoreRewards::ReportDistance(distance);
    ScoreRewards::ReportEnemyKills(kills);
    ScoreRewards::ReportCoinCollection(coins);
  }

  RecordingServices services;
};

TEST_F(RecordsFixture, BestsAreReplacedOnlyByBetterRunsAndLifetimesAddUp) {
  // Each row is a run followed by what must be stored after it, so a row builds on those above. In
  // the third, 99 leaves the best score at 100 while 3.0 miles replaces 2.5, and the lifetime
  // distance goes from 5.0 to 8.0.
  const struct {
    int score;
    float distance;
    int kills;
    int coins;
    int highScore;
    float bestDistance;
    float lifetimeDistance;
    int lifetimeKills;
    int lifetimeCoins;
  } runs[] = {
      {100, 2.5f, 3, 10, 100, 2.5f, 2.5f, 3, 10},
      {100, 2.5f, 1, 0, 100, 2.5f, 5.0f, 4, 10},  // a tie changes no best
      {99, 3.0f, 0, 5, 100, 3.0f, 8.0f, 4, 15},
      {250, 1.0f, 2, 1, 250, 3.0f, 9.0f, 6, 16},
  };
  for (const auto& run : runs) {
    report(run.score, run.distance, run.kills, run.coins);
    EXPECT_EQ(kv::SecureSettings::getInt("HighScore"), run.highScore);
    EXPECT_FLOAT_EQ(kv::SecureSettings::getFloat("DistanceHighScore"), run.bestDistance);
    EXPECT_FLOAT_EQ(kv::SecureSettings::getFloat("DistanceLifetime"), run.lifetimeDistance);
    EXPECT_EQ(kv::SecureSettings::getInt("EnemyKillsLifetime"), run.lifetimeKills);
    EXPECT_EQ(kv::SecureSettings::getInt("CoinsLifetime"), run.lifetimeCoins);
    // Lifetime kills are kept twice, in the settings and as an inventory balance, and the two must
    // agree. The -1 makes a failed read differ from a real count.
    EXPECT_EQ(GoodsInventory::instance().BalanceOf("enemy_kills_lifetime").valueOr(-1),
              run.lifetimeKills);
  }
}

TEST_F(RecordsFixture, SignedOutTheRecordsAreKeptAndNothingIsPosted) {
  report(500, 12.75f, 9, 4);
  EXPECT_TRUE(services.posts.empty());
  EXPECT_EQ(kv::SecureSettings::getInt("HighScore"), 500);
  EXPECT_FLOAT_EQ(kv::SecureSettings::getFloat("DistanceHighScore"), 12.75f);
  EXPECT_FLOAT_EQ(kv::SecureSettings::getFloat("DistanceLifetime"), 12.75f);
  EXPECT_EQ(kv::SecureSettings::getInt("EnemyKillsLifetime"), 9);
  EXPECT_EQ(kv::SecureSettings::getInt("CoinsLifetime"), 4);
}

TEST_F(RecordsFixture, SignedInEachBoardGetsItsNumber) {
  // Reported while signed out: it posts nothing, but its 4.5 miles and 2 kills are in the lifetime
  // totals that the next run posts.
  report(300, 4.5f, 2, 1);
  services.signedIn = true;
  report(120, 7.9f, 5, 3);
  using Post = RecordingServices::Post;
  // The score posted is the run's own 120, not the stored best of 300. Distances lose their
  // fraction: 7.9 goes out as 7, and 4.5 + 7.9 = 12.4 as 12. Kills are 2 + 5 = 7.
  EXPECT_EQ(services.posts, (std::vector<Post>{{120, "best-score"},
                                               {7, "best-distance"},
                                               {12, "lifetime-distance"},
                                               {7, "lifetime-kills"}}));
}

TEST_F(RecordsFixture, WithoutAnOnlineClientThePlayerIsNotSignedIn) {
  // With no client set, current() must still return one that can be called: signed out, and
  // answering a report with false.
  kv::GameServices::setCurrent(nullptr);
  EXPECT_FALSE(kv::GameServices::current().isSignedIn());
  // Both flags start opposite to what is expected, so a callback that is not called cannot pass.
  bool told = false, posted = true;
  kv::GameServices::current().reportScore({10, "best-score", 60.0}, [&](bool outcome) {
    told = true;
    posted = outcome;
  });
  EXPECT_TRUE(told);
  EXPECT_FALSE(posted);
}

TEST_F(RecordsFixture, TheEndOfRunScreenCreditsTheCoinsAtOnceThenCountsThemOver) {
  const struct { int coins; } cases[] = {{25}, {0}};
  for (const auto& c : cases) {
    // Read afresh for each case, since the 25 coins of the first stay in the balance.
    const std::int64_t before = GoodsInventory::instance().BalanceOf("coin_currency").valueOr(-1);
    kv::Text* balance = world().createObject("Balance")->addComponent<kv::Text>();
    kv::Text* collected = world().createObject("CoinsCollected")->addComponent<kv::Text>();
    PlayerController::coinsCollected = c.coins;
    kv::SceneObject* screen = world().createObject("RetryUI");
    screen->addComponent<CountCoins>();
    // One frame is enough to credit the whole amount and clear the run's counter, while the texts
    // still show the amounts from before the count.
    frames(1);
    EXPECT_EQ(GoodsInventory::instance().BalanceOf("coin_currency").valueOr(-1), before + c.coins);
    EXPECT_EQ(PlayerController::coinsCollected, 0) << "counted once";
    EXPECT_EQ(balance->text(), std::to_string(before));
    EXPECT_EQ(collected->text(), std::to_string(c.coins));
    // Each coin's pause ends on a frame: two of them at 90 frames a second.
    seconds(1.1f + 2.0f / 90.0f * static_cast<float>(c.coins));
    EXPECT_EQ(balance->text(), std::to_string(before + c.coins));
    EXPECT_EQ(collected->text(), "0");
    // The next case creates objects with the same names, so these have to be gone first.
    for (kv::SceneObject* done : {screen, &balance->object(), &collected->object()}) {
      world().destroy(done);
    }
    frames(1);
  }
}

// 12.46 is rounded to 12.5 rather than cut to 12.4, and 1234 gets no thousands separator.
TEST(MenuTexts, TheBestDistanceShowsWithOneDecimal) {
  EXPECT_EQ(DistanceScoreText::label(0.0f), "0.0 space miles");
  EXPECT_EQ(DistanceScoreText::label(12.46f), "12.5 space miles");
  EXPECT_EQ(DistanceScoreText::label(1234.0f), "1234.0 space miles");
}

}  // namespace
}  // namespace game::test
