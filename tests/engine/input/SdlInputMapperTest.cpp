/*
 * Feeds SDL events to the mapper and checks the touches, keys and buttons that appear in the input
 * state. On a desktop the left mouse button makes touch 0, and the right button or a shift key
 * adds touch 1 while the left button is down. Each frame begins with beginFrame, which moves the
 * previous frame's phases on, and then handles its events in order. The mapper and the state
 * remember what is held from frame to frame, so the frames of a test build on one another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/input/SdlInputMapper.h"
#include "tests/engine/input/InputTestSupport.h"

namespace kv::test {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Where the centre of the pixel under the cursor lands in screen coordinates (y up).
glm::vec2 screenOf(int x, int y) {
  // The y axis is flipped and the half pixel moves to the centre: (100, 200) becomes (100.5, 600 -
  // 200 - 0.5) = (100.5, 399.5).
  return {static_cast<float>(x) + 0.5f, static_cast<float>(kHeight - y) - 0.5f};
}

class SdlInputMapperTest : public ::testing::Test {
 protected:
  // Runs one frame: beginFrame, then the events in order.
  void frame(std::initializer_list<SDL_Event> events) {
    // Runs even for an empty list, which is how the tests let a touch turn stationary or drop out.
    input.beginFrame();
    for (const SDL_Event& event : events) mapper.handle(event, input);
  }

  InputState input{{kWidth, kHeight}};
  SdlInputMapper mapper;
};

TEST_F(SdlInputMapperTest, LeftButtonPressDragHoldReleaseIsTouchZero) {
  struct Step {
    std::vector<SDL_Event> events;
    std::vector<Touch> expected;
  };
  // A delta spans whole frames, not single events. From (100, 200) to (110, 190) the cursor goes
  // 10 right and 10 up, and since y is flipped the delta is (10, 10). The touch begins at the
  // button event's own position, not at the motion before it, and the release at x = 112 still
  // reports its last movement of (2, 0).
  const std::vector<Step> steps = {
      {{mouseMotionEvent(90, 190), mouseButtonEvent(true, SDL_BUTTON_LEFT, 100, 200)},
       {{0, screenOf(100, 200), {0, 0}, TouchPhase::Began, InputKind::Mouse}}},
      {{mouseMotionEvent(105, 195), mouseMotionEvent(110, 190)},
       {{0, screenOf(110, 190), {10, 10}, TouchPhase::Moved, InputKind::Mouse}}},
      {{}, {{0, screenOf(110, 190), {0, 0}, TouchPhase::Stationary, InputKind::Mouse}}},
      // Away and back within one frame is no movement.
      {{mouseMotionEvent(150, 150), mouseMotionEvent(110, 190)},
       {{0, screenOf(110, 190), {0, 0}, TouchPhase::Stationary, InputKind::Mouse}}},
      {{mouseButtonEvent(false, SDL_BUTTON_LEFT, 112, 190)},
       {{0, screenOf(112, 190), {2, 0}, TouchPhase::Ended, InputKind::Mouse}}},
      {{mouseMotionEvent(300, 300)}, {}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    input.beginFrame();
    // Handled here rather than through frame(), whose initializer_list cannot be made from a
    // vector.
    for (const SDL_Event& event : steps[i].events) mapper.handle(event, input);
    EXPECT_EQ(touchesOf(input), steps[i].expected);
  }
  // The cursor position follows the mouse even when no button is held and there is no touch.
  EXPECT_EQ(input.mousePosition(), screenOf(300, 300));
}

TEST_F(SdlInputMapperTest, ScreenOriginIsTheBottomLeftCorner) {
  // The bottom row is 599, so y = 600 - 599 - 0.5 = 0.5.
  frame({mouseButtonEvent(true, SDL_BUTTON_LEFT, 0, kHeight - 1)});
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(0.5f, 0.5f));
  frame({mouseMotionEvent(kWidth - 1, 0)});
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(kWidth - 0.5f, kHeight - 0.5f));
}

TEST_F(SdlInputMapperTest, HighDpiMouseCoordinatesAreScaledToPixels) {
  // The half is added before scaling: (10.5, 20.5) points times 2 is (21, 41) pixels, and y is
  // then flipped to 600 - 41 = 559. Adding it afterwards would give x = 20.5.
  mapper.setPixelsPerPoint(2.0f);
  frame({mouseButtonEvent(true, SDL_BUTTON_LEFT, 10, 20)});
  EXPECT_EQ(input.getTouch(0).position, glm::vec2(21.0f, kHeight - 41.0f));
}

// How the player asks for the second, boosting touch on a desktop.
// Mouse events carry the cursor position, so the triggers are made where the cursor is.
struct SecondTouchTrigger {
  const char* name;
  // Plain function pointers, so the lambdas passed in must not capture. The shift triggers ignore
  // the position, because key events carry none.
  SDL_Event (*hold)(int x, int y);
  SDL_Event (*letGo)(int x, int y);
};

// Uses WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in a second copy of that base.
class SecondTouchTest : public SdlInputMapperTest,
                        public ::testing::WithParamInterface<SecondTouchTrigger> {};

TEST_P(SecondTouchTest, IsTouchOneWhileHeldWithTheLeftButtonDown) {
  const SecondTouchTrigger& trigger = GetParam();
  frame({mouseButtonEvent(true, SDL_BUTTON_LEFT, 100, 100)});
  frame({trigger.hold(100, 100)});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.getTouch(1),
            (Touch{1, screenOf(100, 100), {0, 0}, TouchPhase::Began, InputKind::Mouse}));

  // Both touches sit at the cursor, so one motion of 20 pixels moves both by the same delta.
  frame({mouseMotionEvent(120, 100)});
  ASSERT_EQ(input.touchCount(), 2);
  for (const Touch& touch : input.touches()) {
    EXPECT_EQ(touch.phase, TouchPhase::Moved);
    EXPECT_EQ(touch.deltaPosition, glm::vec2(20, 0));
  }

  frame({});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Stationary);

  frame({trigger.letGo(120, 100)});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Ended);

  // The ended touch is listed for one frame and then dropped, while the left button keeps touch 0.
  frame({});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).fingerId, 0);
}

TEST_P(SecondTouchTest, WaitsForTheLeftButtonAndEndsWithIt) {
  const SecondTouchTrigger& trigger = GetParam();
  // The trigger alone makes no touch, but it is remembered for the left press that follows.
  frame({trigger.hold(40, 40)});
  EXPECT_EQ(input.touchCount(), 0);

  // Both touches begin at the left press, (50.5, 539.5), and not where the trigger was first held.
  frame({mouseButtonEvent(true, SDL_BUTTON_LEFT, 50, 60)});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0),
            (Touch{0, screenOf(50, 60), {0, 0}, TouchPhase::Began, InputKind::Mouse}));
  EXPECT_EQ(input.getTouch(1),
            (Touch{1, screenOf(50, 60), {0, 0}, TouchPhase::Began, InputKind::Mouse}));

  frame({mouseButtonEvent(false, SDL_BUTTON_LEFT, 50, 60)});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Ended);

  // Still held, but without the steering touch there is no second one.
  frame({mouseMotionEvent(70, 60)});
  EXPECT_EQ(input.touchCount(), 0);

  // The trigger has been held all along, so a new left press brings back both touches at once.
  frame({mouseButtonEvent(true, SDL_BUTTON_LEFT, 70, 60)});
  EXPECT_EQ(input.touchCount(), 2);
  // With both let go in the same frame, nothing may be left in the next one.
  frame({trigger.letGo(70, 60), mouseButtonEvent(false, SDL_BUTTON_LEFT, 70, 60)});
  frame({});
  EXPECT_EQ(input.touchCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, SecondTouchTest,
    ::testing::Values(
        SecondTouchTrigger{
            "RightButton",
            [](int x, int y) { return mouseButtonEvent(true, SDL_BUTTON_RIGHT, x, y); },
            [](int x, int y) { return mouseButtonEvent(false, SDL_BUTTON_RIGHT, x, y); }},
        SecondTouchTrigger{"LeftShift", [](int, int) { return keyEvent(true, SDLK_LSHIFT); },
                           [](int, int) { return keyEvent(false, SDLK_LSHIFT); }},
        SecondTouchTrigger{"RightShift", [](int, int) { return keyEvent(true, SDLK_RSHIFT); },
                           [](int, int) { return keyEvent(false, SDLK_RSHIFT); }}),
    [](const ::testing::TestParamInfo<SecondTouchTrigger>& p) { return p.param.name; });

TEST_F(SdlInputMapperTest, RightButtonAndShiftTogetherMakeOneSecondTouch) {
  frame({mouseButtonEvent(true, SDL_BUTTON_LEFT, 10, 10), keyEvent(true, SDLK_LSHIFT),
         mouseButtonEvent(true, SDL_BUTTON_RIGHT, 10, 10)});
  EXPECT_EQ(input.touchCount(), 2);
  // The right button still holds touch 1, so letting go of shift neither ends it nor starts it
  // again. It ends when the last of the two is released.
  frame({keyEvent(false, SDLK_LSHIFT)});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Stationary);
  frame({mouseButtonEvent(false, SDL_BUTTON_RIGHT, 10, 10)});
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Ended);
}

TEST_F(SdlInputMapperTest, LeftCtrlFiresAndTheLeftMouseButtonDoesNot) {
  frame({mouseButtonEvent(true, SDL_BUTTON_LEFT, 10, 10)});
  EXPECT_FALSE(input.getButtonDown("Fire1"));
  EXPECT_FALSE(input.getButton("Fire1"));
  frame({keyEvent(true, SDLK_RCTRL)});
  EXPECT_FALSE(input.getButtonDown("Fire1"));
  frame({keyEvent(true, SDLK_LCTRL)});
  EXPECT_TRUE(input.getButtonDown("Fire1"));
  // A key repeat from SDL must not count as a new press, or holding the key would fire again and
  // again; the button just stays held.
  frame({keyEvent(true, SDLK_LCTRL, true)});
  EXPECT_FALSE(input.getButtonDown("Fire1"));
  EXPECT_TRUE(input.getButton("Fire1"));
  frame({keyEvent(false, SDLK_LCTRL)});
  EXPECT_TRUE(input.getButtonUp("Fire1"));
}

TEST_F(SdlInputMapperTest, KeysTheGameReadsAreMappedByName) {
  const std::vector<std::pair<SDL_Keycode, const char*>> keys = {
      {SDLK_SPACE, "space"}, {SDLK_e, "e"},           {SDLK_ESCAPE, "escape"},
      {SDLK_F11, "f11"},     {SDLK_RETURN, "return"}, {SDLK_LCTRL, "left ctrl"},
      {SDLK_a, "a"},         {SDLK_z, "z"},           {SDLK_0, "0"},
      {SDLK_9, "9"},         {SDLK_F1, "f1"},         {SDLK_F12, "f12"},
      {SDLK_UP, "up"},       {SDLK_RALT, "right alt"}};
  for (const auto& [code, name] : keys) {
    SCOPED_TRACE(name);
    frame({keyEvent(true, code)});
    EXPECT_TRUE(input.getKeyDown(name));
    // Counts every held key, which catches a key code mapped to more than one Key as well as a key
    // left over from the previous round.
    int held = 0;
    for (int k = 0; k < kKeyCount; ++k) held += input.getKey(static_cast<Key>(k)) ? 1 : 0;
    EXPECT_EQ(held, 1);
    frame({keyEvent(false, code)});
    EXPECT_TRUE(input.getKeyUp(name));
  }
}

TEST_F(SdlInputMapperTest, FingersBecomeTouchesInScreenPixels) {
  // Fractions are scaled by the screen size without a half pixel: (0.25, 0.25) becomes (0.25 *
  // 800, 600 - 0.25 * 600) = (200, 450). SDL's finger 501 is reported as finger 0.
  frame({fingerEvent(SDL_FINGERDOWN, 501, 0.25f, 0.25f)});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0), (Touch{0, {200, 450}, {0, 0}, TouchPhase::Began}));

  frame({fingerEvent(SDL_FINGERDOWN, 777, 0.5f, 0.5f),
         fingerEvent(SDL_FINGERMOTION, 501, 0.5f, 0.25f)});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0), (Touch{0, {400, 450}, {200, 0}, TouchPhase::Moved}));
  EXPECT_EQ(input.getTouch(1), (Touch{1, {400, 300}, {0, 0}, TouchPhase::Began}));

  frame({fingerEvent(SDL_FINGERUP, 501, 0.5f, 0.25f)});
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Stationary);

  frame({});
  ASSERT_EQ(input.touchCount(), 1);
  // The remaining touch moves up to index 0 but keeps finger id 1, so code that follows a finger
  // has to use the id and not the index.
  EXPECT_EQ(input.getTouch(0).fingerId, 1);
}

// SDL can report a touch as mouse events and a mouse as finger events. Taking these in as well
// would count one contact twice.
TEST_F(SdlInputMapperTest, EventsSdlSynthesisesBetweenMouseAndTouchAreIgnored) {
  frame({mouseButtonEvent(true, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID),
         mouseMotionEvent(20, 20, SDL_TOUCH_MOUSEID),
         fingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
  EXPECT_EQ(input.touchCount(), 0);
  // The synthesised motion to (20, 20) must not move the cursor either, so it keeps its starting
  // value.
  EXPECT_EQ(input.mousePosition(), glm::vec2(0, 0));
}

TEST_F(SdlInputMapperTest, FocusLossCancelsTheMouseTouchesUntilPressedAgain) {
  frame({mouseButtonEvent(true, SDL_BUTTON_LEFT, 10, 10),
         mouseButtonEvent(true, SDL_BUTTON_RIGHT, 10, 10), keyEvent(true, SDLK_SPACE)});
  // The touches are Canceled rather than Ended, so game code can tell an interruption from a
  // deliberate release, while the held key is reported as released.
  frame({focusLostEvent()});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Canceled);
  EXPECT_TRUE(input.getKeyUp("space"));

  // The buttons were released elsewhere; moving back in steers nothing.
  frame({mouseMotionEvent(30, 30)});
  EXPECT_EQ(input.touchCount(), 0);
  frame({mouseButtonEvent(true, SDL_BUTTON_LEFT, 30, 30)});
  // One touch and not two: the right button pressed before the focus loss has been forgotten as
  // well.
  EXPECT_EQ(input.touchCount(), 1);
}

}  // namespace
}  // namespace kv::test
