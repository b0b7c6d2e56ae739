/*
 * Drives a carousel with scripted touches, keys and wheel turns and checks the two things it
 * reports: the selected index, a whole number that changes at once, and the smooth position, which
 * follows the finger and then settles. The helpers advance a frame with each touch or lift, so the
 * number of calls decides the speed of a drag. Moving the finger left leads to higher items. Tests
 * start on item 1.
 */
#include <gtest/gtest.h>

#include "engine/input/Key.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SwipeSelector.h"
#include "tests/support/ScratchEngine.h"

namespace kv {
namespace {

// Five items on the headless 1280×720 screen: one item is a drag of 640 pixels.
class SwipeSelectorTest : public ::testing::Test {
 protected:
  // The fields are set first and reset() comes last, because it is what puts the selection on
  // startIndex. maxIndex is inclusive, so 4 means five items.
  void SetUp() override {
    selector = scratch.world().createObject("Carousel")->addComponent<SwipeSelector>();
    selector->maxIndex = 4;
    selector->startIndex = 1;
    selector->edgeTapsSwitchItems = false;
    selector->reset();
  }

  ScriptedInput& input() { return scratch.engine().input().scripted(); }
  void frames(int count) { scratch.steps(count); }
  // Calling it again without a lift moves the same finger. The height is fixed at the middle of
  // the screen, which the test of the touch area relies on.
  void touch(float x) {
    input().touch(0, {x, 360.0f});
    frames(1);
  }
  void lift() {
    input().lift(0);
    frames(1);
  }
  // A drag from x to x + dx in `count` frames, then the lift.
  void drag(float x, float dx, int count) {
    // Pressing takes a frame of its own, so the whole drag takes count + 2 frames and moves dx /
    // count per frame.
    touch(x);
    for (int i = 1; i <= count; ++i) touch(x + dx * static_cast<float>(i) / count);
    lift();
  }

  test::ScratchEngine scratch;
  SwipeSelector* selector = nullptr;
};

TEST_F(SwipeSelectorTest, FollowsTheFingerAndSettlesOnTheChosenItem) {
  EXPECT_EQ(selector->selectedIndex(), 1);
  EXPECT_FLOAT_EQ(selector->smoothPosition(), 1.0f);

  touch(900.0f);
  // 160 of 640 pixels is 0.25 of an item, so the position goes from 1 to 1.25 and item 1 is still
  // the nearest.
  touch(900.0f - 160.0f);  // a quarter item to the left
  EXPECT_NEAR(selector->smoothPosition(), 1.25f, 1e-4f);
  EXPECT_EQ(selector->selectedIndex(), 1);
  touch(900.0f - 480.0f);  // three quarters
  EXPECT_NEAR(selector->smoothPosition(), 1.75f, 1e-4f);
  EXPECT_EQ(selector->selectedIndex(), 2) << "the item nearest the finger is selected at once";

  // Held still for a while, so no flick is left when it lifts.
  for (int i = 0; i < 30; ++i) touch(900.0f - 480.0f);
  lift();
  EXPECT_EQ(selector->selectedIndex(), 2);
  // From here on the position may only rise, and may not pass 2, so both overshoot and a swing
  // back would fail.
  float previous = selector->smoothPosition();
  for (int i = 0; i < 60; ++i) {
    frames(1);
    EXPECT_GE(selector->smoothPosition(), previous) << "it settles without swinging back";
    EXPECT_LE(selector->smoothPosition(), 2.0f);
    previous = selector->smoothPosition();
  }
  EXPECT_FLOAT_EQ(selector->smoothPosition(), 2.0f);
}

// The drag is 192 pixels long, ending at 1.3, which rounds to item 1. Over 90 frames that is about
// 2 pixels a frame, over 3 frames it is 64, and only the latter adds enough to reach item 2.
TEST_F(SwipeSelectorTest, AFlickCarriesFurtherThanASlowDragOfTheSameLength) {
  struct Case {
    const char* what;
    int frames;
    int expected;
  };
  // 0.3 items to the left either way: slowly it rounds back, flicked in 3 frames it goes on.
  for (const Case& c : {Case{"slow drag", 90, 1}, Case{"flick", 3, 2}}) {
    // Both cases must start from item 1, and the position the last one ended at must not count.
    selector->reset();
    drag(800.0f, -0.3f * 640.0f, c.frames);
    EXPECT_EQ(selector->selectedIndex(), c.expected) << c.what;
  }
}

TEST_F(SwipeSelectorTest, PullingPastTheEndsGivesWayAndComesBack) {
  touch(200.0f);
  // 1000 pixels are about 1.56 items, which would put the position at -0.56 without a limit. The
  // index stops at 0, while the position may go below it by less than overscrollItems.
  touch(1200.0f);  // more than an item and a half to the right, from item 1
  EXPECT_EQ(selector->selectedIndex(), 0);
  EXPECT_LT(selector->smoothPosition(), 0.0f);
  EXPECT_GT(selector->smoothPosition(), -selector->overscrollItems);
  lift();
  frames(90);
  EXPECT_EQ(selector->selectedIndex(), 0);
  EXPECT_FLOAT_EQ(selector->smoothPosition(), 0.0f);

  // A long flick to the left stops on the last item.
  drag(1200.0f, -1100.0f, 2);
  EXPECT_EQ(selector->selectedIndex(), 4);
}

TEST_F(SwipeSelectorTest, ArrowKeysAndTheWheelStepOneItemWithinTheRow) {
  struct Step {
    const char* what;
    void (*act)(ScriptedInput&);
    int expected;
  };
  // The steps run one after another without a reset, so an expected value builds on the one before
  // and the order matters.
  const Step steps[] = {
      {"right arrow", [](ScriptedInput& in) { in.pressKey(Key::Right); }, 2},
      {"wheel down",
       [](ScriptedInput& in) {
         in.scrollMouse({0.0f, -1.0f});
       },
       3},
      {"wheel right",
       [](ScriptedInput& in) {
         in.scrollMouse({1.0f, 0.0f});
       },
       4},
      {"right arrow at the end", [](ScriptedInput& in) { in.pressKey(Key::Right); }, 4},
      {"wheel up",
       [](ScriptedInput& in) {
         // Twice the wheel amount of the other steps, but still a single item, from 4 to 3.
         in.scrollMouse({0.0f, 2.0f});
       },
       3},
      {"left arrow", [](ScriptedInput& in) { in.pressKey(Key::Left); }, 2},
  };
  for (const Step& step : steps) {
    step.act(input());
    frames(1);
    // Both keys are released whichever was used, and a frame runs with them up, so that the next
    // press counts as a new one.
    input().releaseKey(Key::Right);
    input().releaseKey(Key::Left);
    frames(1);
    EXPECT_EQ(selector->selectedIndex(), step.expected) << step.what;
  }
  frames(90);
  EXPECT_FLOAT_EQ(selector->smoothPosition(), 2.0f);

  // Only the input is switched off. The selection made before stays at 2.
  selector->arrowKeysAndWheel = false;
  input().pressKey(Key::Right);
  frames(2);
  EXPECT_EQ(selector->selectedIndex(), 2) << "switched off";
}

TEST_F(SwipeSelectorTest, EdgeTapsStepOnlyWhenAskedTo) {
  struct Case {
    bool edgeTaps;
    float x;
    int expected;
  };
  // The first two cases tap where the last ones do, with the option off, so the option alone makes
  // the difference. A tap in the middle steps nowhere even with it on.
  const Case cases[] = {{false, 20.0f, 1},
                        {false, 1260.0f, 1},
                        {true, 20.0f, 0},
                        {true, 1260.0f, 2},
                        {true, 640.0f, 1}};
  for (const Case& c : cases) {
    // Taps change the selection, so each case has to start again from item 1.
    selector->reset();
    selector->edgeTapsSwitchItems = c.edgeTaps;
    touch(c.x);
    lift();
    EXPECT_EQ(selector->selectedIndex(), c.expected)
        << "tap at " << c.x << " edge taps " << c.edgeTaps;
  }
}

// Both drags are 600 pixels long, nearly a whole item, so the selection would change if the
// selector took them.
TEST_F(SwipeSelectorTest, LeavesTouchesOutsideItsAreaAndOnButtonsAlone) {
  selector->touchArea = {0.0f, 0.0f, 1280.0f, 300.0f};
  drag(900.0f, -600.0f, 10);  // at y 360, above the area
  EXPECT_EQ(selector->selectedIndex(), 1);

  selector->touchArea = {};
  World& world = scratch.world();
  SceneObject* canvas = world.createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* button = world.createObject("Button");
  button->transform().setParent(&canvas->transform(), false);
  // As wide as the screen and 200 high around its middle, so the finger at y 360 is on the button
  // from press to lift.
  button->addComponent<RectTransform>()->sizeDelta = {1280.0f, 200.0f};
  button->addComponent<Image>();
  button->addComponent<Button>();
  drag(900.0f, -600.0f, 10);  // pressed on the button
  EXPECT_EQ(selector->selectedIndex(), 1);
  EXPECT_FALSE(selector->isDragging());
}

}  // namespace
}  // namespace kv
