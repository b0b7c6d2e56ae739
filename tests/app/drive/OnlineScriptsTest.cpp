#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Registration.h"
#include "app/drive/DriveRun.h"
#include "engine/storage/PlayerData.h"
#include "services/protocol/Messages.h"
#include "services/protocol/Paths.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LocalService.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

namespace protocol = services::protocol;
namespace paths = services::protocol::paths;

const std::string kDistanceBoard = "kavorel.best_distance";

std::filesystem::path driveScript(const std::string& name) {
  return std::filesystem::path(KAVOREL_SOURCE_ASSETS) / ".." / "tests" / "drive" / name;
}

// The driver scripts of online play, each against a real leaderboard service (with its own
// redis-server) and Bob's game, which already holds his account as after an earlier launch.
class OnlineScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    registerComponents();
    bob = service.createPlayer("Bob");
    PlayerData data(bobsData.path());
    data.secureSettings().setString("ServicesAddress", service.url());
    data.secureSettings().setString("ServicesPlayerId", bob.id);
    data.secureSettings().setString("ServicesToken", bob.token);
  }

  void report(const test::ServicePlayer& player, std::int64_t miles) {
    auto reported = service.client().Post(
        paths::boardScores(kDistanceBoard).c_str(), player.headers(),
        protocol::encode(protocol::ScoreReport{player.id, miles, 600.0}), "application/json");
    ASSERT_TRUE(reported && reported->status == 200);
  }
  // `from` adds `to` by their invite code: friends both ways.
  void befriend(const test::ServicePlayer& from, const test::ServicePlayer& to) {
    auto added = service.client().Post(std::string(paths::kFriends).c_str(), from.headers(),
                                       protocol::encode(protocol::FriendRequest{{}, to.inviteCode}),
                                       "application/json");
    ASSERT_TRUE(added && added->status == 200);
  }

  void drive(const std::filesystem::path& script) {
    DriveRunOptions run;
    run.assetsRoot = KAVOREL_SOURCE_ASSETS;
    run.dataDir = bobsData.path();
    run.probeUrl = service.url() + std::string(paths::kHealth);
    run.servicesUrl = service.url();
    run.script = script;
    run.headless = true;
    run.seed = 3;
    std::ostringstream transcript;
    std::ostringstream errors;
    EXPECT_EQ(runDriven(run, transcript, errors), 0) << transcript.str() << errors.str();
  }

  test::LocalService service;
  test::ServicePlayer bob;
  test::ScratchDirectory bobsData;
};

// The second of two friends flies a run (tests/drive/rival-announced.txt); the first is
// announced at the right mile.
TEST_F(OnlineScriptTest, AFriendIsAnnouncedAtTheirMile) {
  const test::ServicePlayer ann = service.createPlayer("Ann");
  report(ann, 2);
  befriend(ann, bob);
  drive(driveScript("rival-announced.txt"));
}

// tests/drive/share-run.txt: the run shared from the retry screen, through the Twitter login of
// Bob's service account, reaches a public page.
TEST_F(OnlineScriptTest, ARunIsSharedAtAPublicAddress) {
  drive(driveScript("share-run.txt"));
}

// tests/drive/leaderboards.txt: the leaderboard screen and its friends panel.
TEST_F(OnlineScriptTest, TheLeaderboardsShowFriendsAndEveryoneAndAddAFriendByCode) {
  const test::ServicePlayer ann = service.createPlayer("Ann");
  const test::ServicePlayer cat = service.createPlayer("Cat");
  const test::ServicePlayer dan = service.createPlayer("Dan");
  report(ann, 2);
  report(bob, 1);
  report(cat, 9);
  report(dan, 30);
  befriend(ann, bob);

  // Dan's code is only known now: his key taps go where the script leaves room for them.
  std::string taps;
  for (const char c : dan.inviteCode) taps += "tap \"Key" + std::string(1, c) + "\"\n";
  std::string script = test::readFile(driveScript("leaderboards.txt"));
  const std::string hole = "@type-dans-invite-code@\n";
  const std::size_t at = script.find(hole);
  ASSERT_NE(at, std::string::npos);
  script.replace(at, hole.size(), taps);
  const std::filesystem::path typed = bobsData.path() / "leaderboards.txt";
  test::writeFile(typed, script);
  drive(typed);
}

}  // namespace
}  // namespace kv::app
