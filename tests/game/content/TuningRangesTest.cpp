// Tuning values that mean nothing outside a range are problems in the data, like a value of the
// wrong type: the field keeps its default and the validator lists the place.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Resources.h"
#include "game/GameComponents.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "tests/engine/assets/TempAssetFolder.h"
#include "tests/support/LogCapture.h"

namespace game::test {
namespace {

struct Tuning {
  const char* name;
  const char* component;  // a component entry with one value
  bool accepted;
};

void PrintTo(const Tuning& tuning, std::ostream* out) {
  *out << tuning.name;
}

class TuningRangeTest : public ::testing::TestWithParam<Tuning> {};

TEST_P(TuningRangeTest, OutOfRangeValuesAreProblems) {
  registerGameComponents();
  kv::test::TempAssetFolder folder;
  folder.write("T/Tuned.json",
               std::string(R"({"name": "Tuned", "components": [)") + GetParam().component + "]}");
  kv::test::LogCapture quiet;
  kv::Engine engine(folder.engineOptions());
  kv::SceneObject* tuned = engine.resources().loadTemplate("T/Tuned");
  ASSERT_NE(tuned, nullptr);
  const auto& problems = engine.resources().errors().lines();
  if (GetParam().accepted) {
    EXPECT_TRUE(problems.empty()) << problems.front();
    return;
  }
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_EQ(problems[0].rfind("assets/T/Tuned.json: components[0].", 0), 0u) << problems[0];
  EXPECT_NE(problems[0].find("expected a number from"), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(
    Values, TuningRangeTest,
    ::testing::Values(
        Tuning{"SpawnTimeUsual", R"({"type": "MasterEnemyCreator", "SpawnTime": 1.8})", true},
        Tuning{"SpawnTimeZero", R"({"type": "MasterEnemyCreator", "SpawnTime": 0})", false},
        Tuning{"SpawnTimeNegative", R"({"type": "MasterEnemyCreator", "SpawnTime": -5})", false},
        Tuning{"SpawnTimeHuge", R"({"type": "MasterEnemyCreator", "SpawnTime": 3.4e38})", false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game::test
