#include <gtest/gtest.h>

#include <string>

#include "app/Registration.h"
#include "app/StartScene.h"
#include "engine/Engine.h"
#include "tests/engine/assets/TempAssetFolder.h"
#include "tests/support/LogCapture.h"

namespace kv::app {
namespace {

// A start that cannot happen says so once, naming the file it looked for, and does not start.
struct MissingStart {
  const char* name;
  const char* scene;    // asked for on the command line; empty for the launch scene
  const char* removed;  // the scene file that is not there
};

void PrintTo(const MissingStart& start, std::ostream* out) {
  *out << start.name;
}

class MissingStartTest : public ::testing::TestWithParam<MissingStart> {};

TEST_P(MissingStartTest, IsAStartupErrorNamingThePath) {
  registerComponents();
  test::TempAssetFolder folder;
  folder.write("config.json", R"({"buildScenes": ["Launch"]})");
  for (const char* scene : {"Launch", "Level 1-1", "Home"}) {
    if (std::string(scene) != GetParam().removed) {
      folder.write(std::string("scenes/") + scene + ".json", R"({"objects": []})");
    }
  }
  test::LogCapture log;
  Engine engine(folder.engineOptions());
  ::testing::internal::CaptureStderr();
  const bool started = loadStartScene(engine.world(), GetParam().scene);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(started);
  const std::string path =
      (folder.root() / "scenes" / (std::string(GetParam().removed) + ".json")).string();
  EXPECT_NE(said.find(path), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Scenes, MissingStartTest,
                         ::testing::Values(MissingStart{"LaunchScene", "", "Launch"},
                                           MissingStart{"GameScene", "", "Level 1-1"},
                                           MissingStart{"HomeScene", "", "Home"},
                                           MissingStart{"AskedFor", "Level 1-1", "Level 1-1"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kv::app
