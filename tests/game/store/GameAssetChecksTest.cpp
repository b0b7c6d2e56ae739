// The validator knows what the game itself expects of its data folder: the scenes it loads by
// name and the configured values it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "game/GameComponents.h"
#include "tests/engine/assets/TempAssetFolder.h"
#include "tests/support/LogCapture.h"

namespace game::test {
namespace {

// Matches a part of a message, so an expected text may leave out what surrounds it.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
  return std::any_of(problems.begin(), problems.end(), [&](const std::string& problem) {
    return problem.find(text) != std::string::npos;
  });
}

// Problems other than the five listed don't fail the test; each expected text only has to occur in
// some message.
TEST(GameAssetChecksTest, TheScenesAndValuesTheGameNeedsAreChecked) {
  registerGameComponents();
  kv::test::TempAssetFolder folder;
  // Each flaw here leads to one expected message: a number as probeUrl, a list as the distance
  // leaderboard, and no distanceLifetime entry at all.
  folder.write("config.json", R"({"buildScenes": ["Launch"], "probeUrl": 5,
                                  "leaderboards": {"score": "best", "distance": ["far"]}})");
  // Launch is the only scene in the folder, so Home and Level 1-1 are reported although
  // buildScenes doesn't name them.
  folder.write("scenes/Launch.json", R"({"objects": []})");
  kv::test::LogCapture quiet;
  kv::Engine engine(folder.engineOptions());
  const std::vector<std::string> problems = engine.resources().validateAll();
  for (const char* expected :
       {"no scene \"Level 1-1\" (looked for assets/scenes/Level 1-1.json)",
        "no scene \"Home\" (looked for assets/scenes/Home.json)",
        "assets/config.json: probeUrl: expected a string, found a number",
        "assets/config.json: leaderboards.distance: expected a string, found a list",
        "assets/config.json: leaderboards.distanceLifetime: missing"}) {
    EXPECT_TRUE(mentions(problems, expected)) << expected << "\n"
                                              << ::testing::PrintToString(problems);
  }
}

}  // namespace
}  // namespace game::test
