#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Registration.h"
#include "app/drive/DriveRun.h"
#include "engine/storage/PlayerData.h"
#include "services/protocol/Messages.h"
#include "services/protocol/Paths.h"
#include "tests/support/LocalService.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

namespace protocol = services::protocol;
namespace paths = services::protocol::paths;

// Two players on one leaderboard service, one a friend of the other: the driver flies the
// second's run (tests/drive/rival-announced.txt) and checks that the first is announced at
// the right mile.
TEST(OnlineRivalScriptTest, AFriendIsAnnouncedAtTheirMile) {
  registerComponents();
  test::LocalService service;
  const test::ServicePlayer ann = service.createPlayer("Ann");
  const test::ServicePlayer bob = service.createPlayer("Bob");
  auto reported = service.client().Post(
      paths::boardScores("kavorel.best_distance").c_str(), ann.headers(),
      protocol::encode(protocol::ScoreReport{ann.id, 2, 120.0}), "application/json");
  ASSERT_TRUE(reported && reported->status == 200);
  auto added = service.client().Post(std::string(paths::kFriends).c_str(), ann.headers(),
                                     protocol::encode(protocol::FriendRequest{{}, bob.inviteCode}),
                                     "application/json");
  ASSERT_TRUE(added && added->status == 200);

  // Bob's game already holds his account, as after an earlier launch.
  test::ScratchDirectory bobsData;
  {
    PlayerData data(bobsData.path());
    data.secureSettings().setString("ServicesAddress", service.url());
    data.secureSettings().setString("ServicesPlayerId", bob.id);
    data.secureSettings().setString("ServicesToken", bob.token);
  }

  DriveRunOptions run;
  run.assetsRoot = KAVOREL_SOURCE_ASSETS;
  run.dataDir = bobsData.path();
  run.probeUrl = service.url() + std::string(paths::kHealth);
  run.servicesUrl = service.url();
  run.script = std::filesystem::path(KAVOREL_SOURCE_ASSETS) / ".." / "tests" / "drive" /
               "rival-announced.txt";
  run.headless = true;
  run.seed = 3;
  std::ostringstream transcript;
  std::ostringstream errors;
  EXPECT_EQ(runDriven(run, transcript, errors), 0) << transcript.str() << errors.str();
}

}  // namespace
}  // namespace kv::app
