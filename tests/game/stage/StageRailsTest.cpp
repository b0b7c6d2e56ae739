#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/stage/StageRails.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

class StageRailsTest : public ShooterFixture {};

TEST_F(StageRailsTest, TheRailsAreTheStagesPartsDrawnWithTheirMaterialsOneEachSideOfItsMiddle) {
  // The floor, a rail along each long edge, and a lamp beyond the upper rail in a material of
  // its own; the stage stands one unit off the camera's centre.
  kv::SceneObject* stage = spawn("Stage", R"({ "name": "Stage", "components": [
    { "type": "MeshFilter", "mesh": { "parts": [
      { "shape": "box", "size": [60, 0.5, 16], "position": [0, -0.25, 0], "material": 0 },
      { "shape": "box", "size": [60, 0.6, 0.5], "position": [0, 0.05, 8.25], "material": 1 },
      { "shape": "box", "size": [60, 0.6, 0.5], "position": [0, 0.05, -8.25], "material": 1 },
      { "shape": "box", "size": [1, 1, 0.5], "position": [0, 0.5, 9.5], "material": 2 } ] } },
    { "type": "MeshRenderer", "materials": [ {}, {}, {} ] },
    { "type": "StageRails", "materials": [1, 7] } ] })",
                                 {10.0f, 0.0f, 1.0f});
  ASSERT_NE(stage, nullptr);
  // The camera looks straight down with z up the 720 rows: 18 rows a unit, z = 0 at row 360.
  const auto row = [](float z) { return 360.0f + 18.0f * z; };
  const std::array<ScreenSpan, 2> rails =
      stage->getComponent<StageRails>()->onScreen(*kv::Camera::main());
  EXPECT_NEAR(rails[0].low, row(9.0f), 1e-3f);
  EXPECT_NEAR(rails[0].high, row(9.5f), 1e-3f) << "the lamp is not a rail";
  EXPECT_NEAR(rails[1].low, row(-7.5f), 1e-3f);
  EXPECT_NEAR(rails[1].high, row(-7.0f), 1e-3f);
}

}  // namespace
}  // namespace game::test
