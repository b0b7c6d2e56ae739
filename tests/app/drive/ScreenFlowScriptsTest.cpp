#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Registration.h"
#include "app/drive/DriveRun.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

// The driver scripts of the screen flows (tests/drive), played headless against the game's own
// assets from the launch scene, each on a fresh player unless a test hands one on.
class ScreenFlowScriptsTest : public ::testing::Test {
 protected:
  ScreenFlowScriptsTest() { registerComponents(); }

  // Plays tests/drive/NAME.txt, started as `run` says; the transcript is kept for the failure
  // message.
  int play(const std::string& name, DriveRunOptions run = {}) {
    run.assetsRoot = KAVOREL_SOURCE_ASSETS;
    run.dataDir = player_.path();
    run.script =
        std::filesystem::path(KAVOREL_SOURCE_ASSETS) / ".." / "tests" / "drive" / (name + ".txt");
    run.headless = true;
    run.seed = 3;
    std::ostringstream transcript;
    std::ostringstream errors;
    const int status = runDriven(run, transcript, errors);
    transcript_ = transcript.str() + errors.str();
    return status;
  }

  const std::string& transcript() const { return transcript_; }

 private:
  test::ScratchDirectory player_;
  std::string transcript_;
};

TEST_F(ScreenFlowScriptsTest, HomePlayPauseDieContinueDieNewRunHome) {
  EXPECT_EQ(play("screens-flow"), 0) << transcript();
}

TEST_F(ScreenFlowScriptsTest, ADeathStopsTimeMarksWhatHitTheShipAndAContinueClearsTheMark) {
  EXPECT_EQ(play("death-felt"), 0) << transcript();
}

TEST_F(ScreenFlowScriptsTest, HowToPlayTeachesEveryLessonAndHandsOverToARealRun) {
  EXPECT_EQ(play("guide-flow"), 0) << transcript();
}

TEST_F(ScreenFlowScriptsTest, AFreshPlayersFirstRunShowsTheGuideAndTheNextRunDoesNot) {
  DriveRunOptions gameSceneAlone;
  gameSceneAlone.scene = "Level 1-1";
  EXPECT_EQ(play("guide-first-run", gameSceneAlone), 0) << transcript();
}

TEST_F(ScreenFlowScriptsTest, TheGuideAskedForAtLaunchShowsOnceAndTheWayHomeLeadsHome) {
  DriveRunOptions askedForTheGuide;
  askedForTheGuide.guide = true;
  EXPECT_EQ(play("guide-at-start", askedForTheGuide), 0) << transcript();
}

TEST_F(ScreenFlowScriptsTest, OptionsSwitchedOffStayOffAfterARestart) {
  ASSERT_EQ(play("options-set"), 0) << transcript();
  EXPECT_EQ(play("options-kept"), 0) << transcript();
}

}  // namespace
}  // namespace kv::app
