/*
 * Plays the same gestures through SDL events and through the script, and compares what game code
 * would read in each frame. The SDL player hands events to the mapper after beginFrame, while the
 * script player queues its calls first and then runs beginFrame and apply. Both take one snapshot
 * per frame, and the snapshots must be equal. The remaining tests drive the script directly:
 * fingers, timing, cancelling, focus loss and rejected calls. Calls on the script only queue up,
 * and nothing reaches the input state until apply.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputMapper.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/LogCapture.h"

namespace kv::test {
namespace {

// Shared by the input states and the coordinate helpers. The expected y values hold only while
// both use the same height.
constexpr glm::ivec2 kScreen{640, 480};

// What one frame of input looked like to game code.
struct Observed {
  std::vector<Touch> touches;
  bool fireDown, fireHeld, fireUp;
  bool spaceDown, spaceHeld, spaceUp;

  // Defaulted, so a field added to Observed takes part in the comparison without more code.
  friend bool operator==(const Observed&, const Observed&) = default;
};

Observed observe(const InputState& input) {
  // The values fill Observed in the order its members are declared. The flags are all bool, so
  // reordering them there without changing this list would compile and mix them up.
  return {touchesOf(input),           input.getButtonDown("Fire1"), input.getButton("Fire1"),
          input.getButtonUp("Fire1"), input.getKeyDown("space"),    input.getKey("space"),
          input.getKeyUp("space")};
}

// Each group of digits is down, held, up: "fire 110" means pressed in this frame, "010" still held
// and "001" just released.
void PrintTo(const Observed& o, std::ostream* out) {
  *out << o.touches.size() << " touches:";
  for (const Touch& touch : o.touches) {
    *out << ' ';
    kv::PrintTo(touch, out);
  }
  *out << " fire " << o.fireDown << o.fireHeld << o.fireUp << " space " << o.spaceDown
       << o.spaceHeld << o.spaceUp;
}

// A player's action at mouse-and-keyboard level, which the test plays once through SDL events
// and once through the script, the way an autopilot standing in for that player would. As with a
// real mouse, buttons change where the cursor already is (SDL reports the motion first).
struct Action {
  // Mouse actions use x and y in window pixels and ignore key; key actions use key and ignore the
  // position.
  enum Kind { LeftDown, LeftUp, RightDown, RightUp, Move, KeyDown, KeyUp } kind;
  int x = 0;
  int y = 0;
  Key key = Key::Space;
};

using Gesture = std::vector<std::vector<Action>>;  // the actions of each frame

// Turns a window pixel into screen coordinates with y growing upwards. Pixel (100, 100) becomes
// (100.5, 480 - 100 - 0.5) = (100.5, 379.5).
glm::vec2 pixelCentre(int x, int y) {
  return {static_cast<float>(x) + 0.5f, static_cast<float>(kScreen.y - y) - 0.5f};
}

// Covers the keys that the gestures use. A gesture with another key needs a case here, or the SDL
// side receives SDLK_UNKNOWN while the script presses the real key.
SDL_Keycode sdlCode(Key key) {
  switch (key) {
    case Key::Space:
      return SDLK_SPACE;
    case Key::LeftCtrl:
      return SDLK_LCTRL;
    default:
      return SDLK_UNKNOWN;
  }
}

std::vector<Observed> playThroughSdl(const Gesture& gesture) {
  InputState input(kScreen);
  SdlInputMapper mapper;
  std::vector<Observed> frames;
  for (const std::vector<Action>& actions : gesture) {
    // Comes before the events, so that the edges they cause belong to this frame.
    input.beginFrame();
    for (const Action& a : actions) {
      switch (a.kind) {
        case Action::LeftDown:
        case Action::LeftUp:
          mapper.handle(mouseButtonEvent(a.kind == Action::LeftDown, SDL_BUTTON_LEFT, a.x, a.y),
                        input);
          break;
        case Action::RightDown:
        case Action::RightUp:
          mapper.handle(mouseButtonEvent(a.kind == Action::RightDown, SDL_BUTTON_RIGHT, a.x, a.y),
                        input);
          break;
        case Action::Move:
          mapper.handle(mouseMotionEvent(a.x, a.y), input);
          break;
        case Action::KeyDown:
        case Action::KeyUp:
          mapper.handle(keyEvent(a.kind == Action::KeyDown, sdlCode(a.key)), input);
          break;
      }
    }
    frames.push_back(observe(input));
  }
  return frames;
}

// The script makes the mouse's contacts: the steering contact is finger 0, the boost contact
// finger 1, both held mouse buttons kept at the cursor as a desktop player's are.
constexpr InputKind kMouse = InputKind::Mouse;
// The script knows fingers, not mouse buttons, so this function keeps the button state itself.
// Finger 0 exists while the left button is held, and finger 1 only while both are. Touches are
// marked kMouse because the ones made from SDL mouse events carry that kind too.
std::vector<Observed> playThroughScript(const Gesture& gesture) {
  InputState input(kScreen);
  ScriptedInput script(input);
  bool left = false;
  bool right = false;
  std::vector<Observed> frames;
  for (const std::vector<Action>& actions : gesture) {
    for (const Action& a : actions) {
      const glm::vec2 at = pixelCentre(a.x, a.y);
      switch (a.kind) {
        case Action::LeftDown:
          left = true;
          script.touch(0, at, kMouse);
          // The right button may have been held first, as in BoostHeldBeforeSteering. Both
          // contacts then land together at the left press, at (60.5, 419.5) for pixel (60, 60).
          if (right) script.touch(1, at, kMouse);
          break;
        case Action::LeftUp:
          left = false;
          script.lift(0);
          // Called whether or not finger 1 is down. The script must accept lifting a finger that
          // is not there, which PressDragHoldRelease relies on.
          script.lift(1);
          break;
        case Action::RightDown:
          // Without the left button this only remembers the press; no contact is made until the
          // left button follows.
          right = true;
          if (left) script.touch(1, at, kMouse);
          break;
        case Action::RightUp:
          right = false;
          script.lift(1);
          break;
        case Action::Move:
          // A cursor moving with no button held makes no contact, so nothing is scripted for it.
          if (left) script.touch(0, at, kMouse);
          if (left && right) script.touch(1, at, kMouse);
          break;
        case Action::KeyDown:
          script.pressKey(a.key);
          break;
        case Action::KeyUp:
          script.releaseKey(a.key);
          break;
      }
    }
    // Everything for the frame is already queued. beginFrame has to precede apply so that the new
    // phases and edges are those of the frame observed next.
    input.beginFrame();
    script.apply();
    frames.push_back(observe(input));
  }
  return frames;
}

struct GestureCase {
  const char* name;
  Gesture gesture;
};

class ScriptedMatchesSdlTest : public ::testing::TestWithParam<GestureCase> {};

TEST_P(ScriptedMatchesSdlTest, GameCodeSeesTheSameFrames) {
  const Gesture& gesture = GetParam().gesture;
  const std::vector<Observed> sdl = playThroughSdl(gesture);
  const std::vector<Observed> scripted = playThroughScript(gesture);
  // The loop below indexes both recordings with one counter, so their lengths must match.
  ASSERT_EQ(sdl.size(), scripted.size());
  // Guards against two empty recordings agreeing with each other. Despite the name, a held fire
  // button or space key also sets it.
  bool sawTouch = false;
  for (std::size_t i = 0; i < sdl.size(); ++i) {
    EXPECT_EQ(scripted[i], sdl[i]) << "frame " << i;
    sawTouch = sawTouch || !sdl[i].touches.empty() || sdl[i].fireHeld || sdl[i].spaceHeld;
  }
  EXPECT_TRUE(sawTouch) << "the gesture should produce some input";
}

using A = Action;
// Trailing empty frames check that ended touches and key edges vanish. PressDragHoldRelease also
// moves to (200, 200) and back to (130, 90) within one frame, so its net movement is zero.
// TapWithinOneFrame and the second Space press go down and up inside a single frame, where neither
// player may lose the press.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ScriptedMatchesSdlTest,
    ::testing::Values(GestureCase{"PressDragHoldRelease",
                                  {{{A::LeftDown, 100, 100}},
                                   {{A::Move, 110, 100}, {A::Move, 130, 90}},
                                   {},
                                   {{A::Move, 200, 200}, {A::Move, 130, 90}},
                                   {{A::Move, 135, 95}, {A::LeftUp, 135, 95}},
                                   {}}},
                      GestureCase{
                          "TapWithinOneFrame",
                          {{{A::LeftDown, 5, 5}, {A::Move, 9, 5}, {A::LeftUp, 9, 5}}, {}, {}}},
                      GestureCase{"BoostWhileSteering",
                                  {{{A::LeftDown, 300, 200}},
                                   {{A::RightDown, 300, 200}},
                                   {{A::Move, 320, 220}},
                                   {},
                                   {{A::RightUp, 320, 220}},
                                   {{A::RightDown, 320, 220}},
                                   {{A::LeftUp, 320, 220}},
                                   {}}},
                      GestureCase{"BoostHeldBeforeSteering",
                                  {{{A::RightDown, 50, 50}},
                                   {{A::Move, 60, 60}, {A::LeftDown, 60, 60}},
                                   {{A::RightUp, 60, 60}, {A::LeftUp, 60, 60}},
                                   {}}},
                      GestureCase{"FireAndSpaceKeys",
                                  {{{A::KeyDown, 0, 0, Key::LeftCtrl}},
                                   {{A::KeyDown, 0, 0, Key::Space}},
                                   {{A::KeyUp, 0, 0, Key::LeftCtrl}, {A::KeyUp, 0, 0, Key::Space}},
                                   {{A::KeyDown, 0, 0, Key::Space}, {A::KeyUp, 0, 0, Key::Space}},
                                   {}}},
                      GestureCase{"KeysWhileSteering",
                                  {{{A::LeftDown, 10, 10}, {A::KeyDown, 0, 0, Key::LeftCtrl}},
                                   {{A::Move, 11, 10}},
                                   {{A::KeyUp, 0, 0, Key::LeftCtrl}, {A::LeftUp, 11, 10}},
                                   {}}}),
    [](const ::testing::TestParamInfo<GestureCase>& p) { return p.param.name; });

// The same holds for fingers on a touch screen.
TEST(ScriptedInputTest, FingersMatchTouchScreenFingers) {
  InputState real(kScreen);
  InputState scripted(kScreen);
  SdlInputMapper mapper;
  ScriptedInput script(scripted);
  // Undoes the conversion from SDL's fractions: on a 640 by 480 screen, (160, 120) is sent as
  // (0.25, 0.75). The points used are quarters and halves of the screen, so the division adds no
  // rounding.
  const auto sdlFinger = [&](Uint32 type, SDL_FingerID id, glm::vec2 at) {
    mapper.handle(fingerEvent(type, id, at.x / kScreen.x, 1.0f - at.y / kScreen.y), real);
  };
  const glm::vec2 a{160, 120};
  const glm::vec2 b{480, 360};
  const glm::vec2 c{320, 240};

  // The two sides number the same fingers differently, 70 and 3, 71 and 7, 72 and 5, so agreement
  // cannot come from the caller's numbers. The finger put down last arrives after another was
  // lifted, so both sides must also treat a freed place alike.
  std::vector<std::function<void()>> frames = {
      [&] {
        sdlFinger(SDL_FINGERDOWN, 70, a);
        script.touch(3, a);
      },
      [&] {
        sdlFinger(SDL_FINGERDOWN, 71, b);
        script.touch(7, b);
      },
      [&] {
        sdlFinger(SDL_FINGERMOTION, 70, c);
        script.touch(3, c);
      },
      [&] {
        sdlFinger(SDL_FINGERUP, 70, c);
        script.lift(3);
      },
      [&] {
        sdlFinger(SDL_FINGERDOWN, 72, a);
        script.touch(5, a);
      },
      [&] {},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    real.beginFrame();
    scripted.beginFrame();
    // The SDL half reaches its state at once; the scripted half waits for the apply that follows.
    frames[i]();
    script.apply();
    EXPECT_EQ(touchesOf(scripted), touchesOf(real)) << "frame " << i;
  }
  // Fingers 71 and 72 are still down at the end, which also shows that the comparisons were not
  // all between empty lists.
  EXPECT_EQ(real.touchCount(), 2);
}

TEST(ScriptedInputTest, ScriptedEventsShowUpAfterTheNextBeginFrame) {
  InputState input(kScreen);
  ScriptedInput script(input);
  input.beginFrame();
  script.touch(0, {10, 10});
  script.pressButton("Fire1");
  // The frame had already begun and apply has not run, so the touch is still only queued.
  EXPECT_EQ(input.touchCount(), 0);
  input.beginFrame();
  script.apply();
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_TRUE(input.getButtonDown("Fire1"));
  // Applying again with nothing new scripted changes nothing.
  script.apply();
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
}

TEST(ScriptedInputTest, CanceledFingerShowsCanceled) {
  InputState input(kScreen);
  ScriptedInput script(input);
  script.touch(2, {10, 10});
  input.beginFrame();
  script.apply();
  script.cancel(2);
  input.beginFrame();
  script.apply();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
}

TEST(ScriptedInputTest, FingerPutDownAgainAfterFocusLossLandsAnew) {
  InputState input(kScreen);
  ScriptedInput script(input);
  script.touch(0, {10, 10});
  input.beginFrame();
  script.apply();
  // The touch is cancelled in the input state without a lift or cancel on the script, which
  // therefore must not go on believing that finger 0 is down.
  input.cancelEverything();
  // Two frame starts let the cancelled touch leave the list, so the single touch counted below is
  // the new one.
  input.beginFrame();
  input.beginFrame();
  script.touch(0, {12, 10});
  script.apply();
  ASSERT_EQ(input.touchCount(), 1);
  // Going from x = 10 to x = 12 would be Moved if the script still took the finger for one already
  // down.
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
}

TEST(ScriptedInputTest, MistakesAreReportedAndIgnored) {
  LogCapture log;
  InputState input(kScreen);
  ScriptedInput script(input);
  // Finger numbers run from 0 to kMaxFingers - 1, so this is the first one too high.
  script.touch(ScriptedInput::kMaxFingers, {1, 1});
  script.touch(-1, {1, 1});
  // Names must match exactly: the key is called "space" in lower case. This call and the unknown
  // button below are each reported.
  script.pressKey("Space");
  script.pressButton("Jump");
  // Five more touches than one frame can hold; the surplus ones are reported and dropped.
  for (int i = 0; i < ScriptedInput::kMaxEventsPerFrame + 5; ++i) {
    script.touch(0, {static_cast<float>(i), 1});
  }
  input.beginFrame();
  script.apply();
  // Four rejected calls plus the five touches that did not fit. The rejected calls take up no
  // room: i starts at 0, so the last touch that fits has x = kMaxEventsPerFrame - 1, as checked
  // below.
  EXPECT_EQ(log.errors().size(), 4u + 5u);
  ASSERT_EQ(input.touchCount(), 1);
  // The finger followed the scripted moves up to the last one that fitted.
  EXPECT_EQ(input.getTouch(0).position.x, ScriptedInput::kMaxEventsPerFrame - 1);
  EXPECT_FALSE(input.getKey(Key::Space));
}

}  // namespace
}  // namespace kv::test
