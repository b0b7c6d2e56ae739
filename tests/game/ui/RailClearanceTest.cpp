/*
 * Checks that what a screen displays keeps clear of the two rails as the camera draws them. The
 * first test feeds plain numbers to RailClearance::shiftFor. The others run the real run and home
 * screens, resize the screen through several shapes, let some frames pass, and compare each
 * element's rectangle with the rails' rows. Rows count upwards from the bottom of the screen in
 * all of them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/run/PlayerController.h"
#include "game/scoring/UserInterface.h"
#include "game/stage/StageRails.h"
#include "game/store/StoreInit.h"
#include "game/ui/RailClearance.h"
#include "tests/game/run/RunScenario.h"

namespace game::test {
namespace {

// Take the group 720-800 with the rail 700-740: the band runs from 740 + 10 = 750 to 1000 - 10 =
// 990, which holds 80 rows, so the group moves up 30. With the rail at 880-920 only 930-990 is
// left, 60 rows, so the group's top goes down to 870: from 980 that is -110.
TEST(RailClearanceShift, AGroupGoesIntoTheBandOutsideItsRailWhenItFitsElseIntoThePlayField) {
  constexpr float kHeight = 1000.0f;
  constexpr float kMargin = 10.0f;
  const struct {
    const char* what;
    Rail side;
    ScreenSpan group;
    ScreenSpan rail;
    // Rows to add to the group: positive moves it up, negative down, and 0 means it is already
    // clear.
    float shift;
  } cases[] = {
      {"upper band holds it, already there", Rail::Upper, {900, 980}, {700, 740}, 0},
      {"upper band holds it, it lay on the rail", Rail::Upper, {720, 800}, {700, 740}, 30},
      {"upper band holds it, it lay in the field", Rail::Upper, {500, 580}, {700, 740}, 250},
      {"upper band too short: under the rail", Rail::Upper, {900, 980}, {880, 920}, -110},
      {"upper band too short, already clear", Rail::Upper, {700, 780}, {880, 920}, 0},
      {"upper band exactly tall enough", Rail::Upper, {860, 960}, {870, 880}, 30},
      {"upper rail across the screen's edge", Rail::Upper, {900, 982}, {960, 1010}, -32},
      {"upper rail off the screen", Rail::Upper, {920, 982}, {1100, 1140}, 0},
      {"lower band holds it, it lay on the rail", Rail::Lower, {230, 310}, {260, 300}, -60},
      {"lower band holds it, already there", Rail::Lower, {20, 100}, {260, 300}, 0},
      {"lower band too short: above the rail", Rail::Lower, {20, 180}, {60, 100}, 90},
      {"lower rail off the screen", Rail::Lower, {20, 180}, {-80, -20}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(RailClearance::shiftFor(c.side, c.group, c.rail, kHeight, kMargin), c.shift)
        << c.what;
  }
}

// The rails as the stage has them, through the main camera: the upper one first.
std::array<ScreenSpan, 2> drawnRails(const kv::World& world) {
  const auto* rails = world.find(names::Stage)->getComponent<StageRails>();
  // Without rails both spans are zero. The caller's check that the upper rail lies above the lower
  // one then fails, so missing rails cannot pass as clear ones.
  return rails ? rails->onScreen(*kv::Camera::main()) : std::array<ScreenSpan, 2>{};
}

class RailClearanceScreens : public RunScenario {
 protected:
  // Every shown element directly under the canvas `canvasName` lies on the screen and off both
  // rails, whatever the screen's shape. A full-screen backdrop is meant to cover them.
  void expectClearOfTheRails(const char* canvasName, const std::string& screenName) {
    const kv::SceneObject* canvas = world().find(kv::Name(canvasName));
    ASSERT_NE(canvas, nullptr) << canvasName;
    const float width = static_cast<float>(kv::Screen::width());
    const float height = static_cast<float>(kv::Screen::height());
    const std::array<ScreenSpan, 2> rails = drawnRails(world());
    ASSERT_GT(rails[0].low, rails[1].high) << "the rails, as the camera sees them, " << screenName;
    int checked = 0;
    for (const kv::Transform* child : canvas->transform().children()) {
      const kv::SceneObject& element = child->object();
      const auto* rect = element.getComponent<kv::RectTransform>();
      // Skipped elements do not count as checked: those without a rectangle, the hidden ones, and
      // the backdrop "Shade".
      if (!rect || !element.activeInHierarchy() || element.name() == kv::Name("Shade")) continue;
      ++checked;
      // Holds x and y of the lower left corner, then width in z and height in w.
      const kv::Vec4 area = rect->screenRect();
      const std::string where = element.name().str() + " at " + screenName;
      EXPECT_GE(area.x, 0.0f) << where;
      EXPECT_GE(area.y, 0.0f) << where;
      EXPECT_LE(area.x + area.z, width) << where;
      EXPECT_LE(area.y + area.w, height) << where;
      for (const ScreenSpan& rail : rails) {
        // Strict comparisons: an element whose edge just touches a rail's edge does not overlap
        // it.
        const bool overlaps = area.y < rail.high && area.y + area.w > rail.low;
        EXPECT_FALSE(overlaps) << where << " spans rows " << area.y << "-" << area.y + area.w
                               << ", a rail " << rail.low << "-" << rail.high;
      }
    }
    // Guards against a loop that passes because it found nothing to check, for example after a
    // canvas was rebuilt with its elements one level deeper.
    EXPECT_GE(checked, 6) << canvasName << " at " << screenName;
  }

  // The frames after the resize give the camera and the layout time to follow the new size before
  // rectangles are read.
  void resize(int width, int height) {
    kv::RenderSystem::current().backend().resize(width, height);
    runFrames(3);
  }

  // From a wide 20:9 through 4:3 and a square to an upright 9:16, since the shape decides how much
  // room lies outside the rails.
  static constexpr struct {
    int width, height;
  } kScreens[] = {{1280, 720},  {2400, 1080}, {2048, 1536}, {1024, 768},
                  {1000, 1000}, {1536, 2048}, {720, 1280}};
};

bool overlap(const kv::Vec4& a, const kv::Vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST_F(RailClearanceScreens, TheRunsDisplayStaysOffTheRailsOnEveryScreen) {
  quietStage();
  // Hidden ones too: the coming-up panel shows only as a rival nears.
  const auto rectOf = [this](const char* name) {
    const kv::Transform* element = world().find("GameCanvas")->transform().find(name);
    return element->object().getComponent<kv::RectTransform>()->screenRect();
  };
  for (const auto& screen : kScreens) {
    resize(screen.width, screen.height);
    const std::string name = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    expectClearOfTheRails("GameCanvas", name);
    // Neighbours that share a row: a narrow screen brings them together.
    EXPECT_FALSE(overlap(rectOf("BoostGauge"), rectOf("BoostButton"))) << name;
    // Compared by name because expectClearOfTheRails passes over this panel while it is hidden.
    EXPECT_FALSE(overlap(rectOf("LeaderboardUpcoming"), rectOf("PauseButton"))) << name;
  }
}

// A boost zooms the camera out, bringing the rails in from a 16:9 screen's edges; the display
// follows them in and back out when the boost ends.
TEST_F(RailClearanceScreens, TheRunsDisplayFollowsTheRailsThroughABoost) {
  quietStage();
  resize(1280, 720);
  const float before = world().find("Score")->getComponent<kv::RectTransform>()->screenRect().y;
  auto* display = world().find(names::EventSystem)->getComponent<UserInterface>();
  // Set by hand, so the boost does not depend on what the run has collected so far.
  PlayerController::boostTank = 1.0f;
  display->BoostButtonDown();
  runFrames(3);
  expectClearOfTheRails("GameCanvas", "1280x720 boosting");
  // The upper rail comes down as the camera zooms out, and the score has to move down with it.
  EXPECT_LT(world().find("Score")->getComponent<kv::RectTransform>()->screenRect().y, before);
  display->BoostButtonUp();
  runFrames(3);
  // Back on the very row it started from: shifts must not add up from frame to frame.
  EXPECT_FLOAT_EQ(world().find("Score")->getComponent<kv::RectTransform>()->screenRect().y, before);
}

TEST_F(RailClearanceScreens, TheHomeScreenStaysOffTheRailsOnEveryScreen) {
  // Only queues the scenes, which load at the end of a frame, so the home screen can be found only
  // after frames have run.
  StoreInit::StartGame();
  runFrames(3);
  ASSERT_NE(world().find(names::HomeScreen), nullptr);
  for (const auto& screen : kScreens) {
    resize(screen.width, screen.height);
    expectClearOfTheRails("HomeScreen",
                          std::to_string(screen.width) + "x" + std::to_string(screen.height));
  }
  // A phone held upright has room above the play field for the title and PLAY, which leaves
  // the field to the demonstration ship instead of covering it.
  resize(720, 1280);
  const kv::Vec4 play = world().find("PlayButton")->getComponent<kv::RectTransform>()->screenRect();
  // The button's lower edge against the upper edge of the upper rail, which comes first in the
  // array.
  EXPECT_GT(play.y, drawnRails(world())[0].high);
}

}  // namespace
}  // namespace game::test
