#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/storage/Settings.h"
#include "tests/game/content/ContentFixture.h"

namespace game::test {
namespace {

class InitTest : public ContentFixture {
 protected:
  void TearDown() override {
    kv::Time::setTargetFrameRate(-1);
    kv::Screen::setNeverSleep(false);
    ContentFixture::TearDown();
  }
};

// Starting the game marks the guide as seen on a fresh player (so the first run builds walls
// and loads no guide), aims at 60 frames a second and keeps the screen awake.
TEST_F(InitTest, TheLaunchSceneStartsTheGameUp) {
  ASSERT_EQ(kv::Settings::getInt("HasSeenGuide", 0), 0);
  ASSERT_TRUE(world().loadSceneNow("Launch"));
  EXPECT_EQ(kv::Settings::getInt("HasSeenGuide", 0), 1);
  EXPECT_EQ(kv::Time::targetFrameRate(), 60);
  EXPECT_TRUE(kv::Screen::neverSleep());
}

}  // namespace
}  // namespace game::test
