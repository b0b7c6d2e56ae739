// What the validator finds wrong with a data folder as a whole, beyond its single files: the
// folder itself, the configuration and the scenes it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "tests/engine/assets/TempAssetFolder.h"
#include "tests/support/LogCapture.h"

namespace kv {
namespace {

// Builds an engine just for this call and returns the problems by value, so they outlive it. The
// log capture is declared first and therefore destroyed last, which keeps it in place while the
// engine shuts down.
std::vector<std::string> validate(const EngineOptions& options) {
  test::LogCapture quiet;
  Engine engine(options);
  return engine.resources().validateAll();
}

// Compares whole lines, so the file, the JSON path and the wording all have to match.
bool lists(const std::vector<std::string>& problems, const std::string& problem) {
  return std::find(problems.begin(), problems.end(), problem) != problems.end();
}

TEST(FolderValidationTest, AFolderThatIsNotThereIsAProblem) {
  test::TempAssetFolder folder;
  EngineOptions options = folder.engineOptions();
  // Only the root is replaced. The exact count of one below means that a missing folder does not
  // also bring up a missing configuration.
  options.assetsRoot = folder.root() / "no-such-folder";
  const std::vector<std::string> problems = validate(options);
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_EQ(problems[0], "no data folder at " + options.assetsRoot.string());
}

struct Configuration {
  const char* name;
  const char* json;  // null: no config.json at all
  std::string problem;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const Configuration& configuration, std::ostream* out) {
  *out << configuration.name;
}

class ConfigurationTest : public ::testing::TestWithParam<Configuration> {};

// The scene "Launch" always exists, so cases that name it fail only for their own mistake. List
// positions count from zero: in ["Launch", 7] the number is buildScenes[1].
TEST_P(ConfigurationTest, IsReportedWithItsJsonPath) {
  test::TempAssetFolder folder;
  folder.write("scenes/Launch.json", R"({"objects": []})");
  if (GetParam().json) folder.write("config.json", GetParam().json);
  const std::vector<std::string> problems = validate(folder.engineOptions());
  EXPECT_TRUE(lists(problems, GetParam().problem)) << ::testing::PrintToString(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, ConfigurationTest,
    ::testing::Values(
        Configuration{"Missing", nullptr, "assets/config.json: missing"},
        Configuration{"NotAnObject", "[1, 2]",
                      "assets/config.json: (top): expected an object, found a list"},
        Configuration{"SceneListNotAList", R"({"buildScenes": "Launch"})",
                      "assets/config.json: buildScenes: expected a list, found a string"},
        Configuration{"SceneNameNotAString", R"({"buildScenes": ["Launch", 7]})",
                      "assets/config.json: buildScenes[1]: expected a string, found a number"},
        Configuration{"NoScenes", R"({"buildScenes": []})",
                      "assets/config.json: buildScenes: names no scene to start with"},
        Configuration{"SceneWithoutAFile", R"({"buildScenes": ["Launch", "Gone"]})",
                      "assets/config.json: buildScenes[1]: no scene \"Gone\" (looked for "
                      "assets/scenes/Gone.json)"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kv
