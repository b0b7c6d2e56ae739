#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/input/SdlGamepad.h"

namespace kv {
namespace {

struct StickCase {
  const char* name;
  std::int16_t x, y;
  glm::vec2 expected;
};

class SdlGamepadStickTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(SdlGamepadStickTest, RawAxesBecomeASteeringPush) {
  const StickCase& c = GetParam();
  const glm::vec2 stick = SdlGamepad::stickOf(c.x, c.y);
  EXPECT_NEAR(stick.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(stick.y, c.expected.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlGamepadStickTest,
    ::testing::Values(StickCase{"AtRest", 0, 0, {0, 0}},
                      StickCase{"WornStickInsideTheDeadZone", 5000, -3000, {0, 0}},
                      StickCase{"FullRight", 32767, 0, {1, 0}},
                      StickCase{"FullLeftReachesMinusOne", -32768, 0, {-1, 0}},
                      StickCase{"SdlDownIsGameDown", 0, 32767, {0, -1}},
                      StickCase{"HalfWayIsRescaledPastTheDeadZone", 16384, 0, {0.375f, 0}},
                      StickCase{"CornerIsNoLongerThanOne", 32767, -32767, {0.7071f, 0.7071f}}),
    [](const ::testing::TestParamInfo<StickCase>& p) { return p.param.name; });

SDL_Event button(Uint8 which, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.button = which;
  return event;
}

SDL_Event axis(Uint8 which, Sint16 value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.axis = which;
  event.caxis.value = value;
  return event;
}

// Buttons are Pad keys that name the gamepad as the last device; a trigger holds "pad trigger"
// with some give, so a finger resting near the middle does not flicker it; unplugging lets go
// of everything. Other events are left to the rest of the desktop mapping.
TEST(SdlGamepadTest, ButtonsTriggersAndUnpluggingReachTheInput) {
  InputState input({1280, 720});
  SdlGamepad pad;
  EXPECT_TRUE(pad.handle(button(SDL_CONTROLLER_BUTTON_START, true), input));
  EXPECT_TRUE(input.getKeyDown(Key::PadStart));
  EXPECT_EQ(input.lastInputKind(), InputKind::Gamepad);
  pad.handle(button(SDL_CONTROLLER_BUTTON_START, false), input);
  EXPECT_FALSE(input.getKey(Key::PadStart));

  const auto pull = [&](Sint16 value) {
    pad.handle(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, value), input);
    return input.getKey(Key::PadTrigger);
  };
  EXPECT_FALSE(pull(12000));
  EXPECT_TRUE(pull(20000));
  EXPECT_TRUE(pull(12000)) << "still held above a third";
  EXPECT_FALSE(pull(9000));

  pad.handle(axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), input);
  pad.handle(button(SDL_CONTROLLER_BUTTON_A, true), input);
  pull(30000);
  EXPECT_EQ(input.gamepadStick(), glm::vec2(1.0f, 0.0f));
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  gone.cdevice.which = 7;
  pad.handle(gone, input);
  EXPECT_FALSE(input.getKey(Key::PadA));
  EXPECT_FALSE(input.getKey(Key::PadTrigger));
  EXPECT_EQ(input.gamepadStick(), glm::vec2(0.0f));

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(pad.handle(key, input));
}

// The stick leaning well over one way holds that way's key for the menus, with the trigger's
// give: a thumb resting partway neither flickers it nor skips through a screen of buttons.
TEST(SdlGamepadTest, TheStickLeaningFarHoldsItsDirectionKeyWithSomeGive) {
  InputState input({1280, 720});
  SdlGamepad pad;
  struct Step {
    Uint8 axis;
    Sint16 value;
    Key key;
    bool held;
  };
  const Step steps[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 26000, Key::PadStickRight, true},
      {SDL_CONTROLLER_AXIS_LEFTX, 16000, Key::PadStickRight, true},  // eased off, not let go
      {SDL_CONTROLLER_AXIS_LEFTX, 12000, Key::PadStickRight, false},
      {SDL_CONTROLLER_AXIS_LEFTX, -26000, Key::PadStickLeft, true},
      {SDL_CONTROLLER_AXIS_LEFTX, 0, Key::PadStickLeft, false},
      {SDL_CONTROLLER_AXIS_LEFTY, -26000, Key::PadStickUp, true},  // SDL's y points down
      {SDL_CONTROLLER_AXIS_LEFTY, 26000, Key::PadStickDown, true},
      {SDL_CONTROLLER_AXIS_LEFTY, 26000, Key::PadStickUp, false},
  };
  for (const Step& step : steps) {
    pad.handle(axis(step.axis, step.value), input);
    EXPECT_EQ(input.getKey(step.key), step.held) << keyName(step.key) << " at " << step.value;
  }
  EXPECT_LT(input.gamepadStick().y, -0.5f) << "the stick still steers as it did";
}

}  // namespace
}  // namespace kv
