/*
 * Covers how GesturePrompt picks its wording or picture from the kind of input used last. The
 * first test calls textFor directly on prompts built in memory. The other two build a prompt from
 * JSON in a scratch engine, feed it scripted input, step some frames and read the text or the
 * active children. In both of those the last input kind is set before the prompt is instantiated,
 * because the first expectations are read before any frame has run.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/common/GesturePrompt.h"
#include "tests/support/ScratchEngine.h"

namespace game {
namespace {

TEST(GesturePromptTest, EachKindFallsBackToTheGestureBeforeIt) {
  GesturePrompt full;
  full.touch = "Tap";
  full.mouse = "Click";
  full.keyboard = "Press Enter";
  full.gamepad = "Press A";
  GesturePrompt pointerOnly;
  pointerOnly.touch = "Tap";
  pointerOnly.mouse = "Click";
  GesturePrompt touchOnly;
  touchOnly.touch = "Tap";
  const struct {
    // A reference, so the prompts above must outlive the table.
    const GesturePrompt& prompt;
    kv::InputKind kind;
    const char* expected;
  } cases[] = {
      {full, kv::InputKind::Touch, "Tap"},
      {full, kv::InputKind::Mouse, "Click"},
      {full, kv::InputKind::Keyboard, "Press Enter"},
      {full, kv::InputKind::Gamepad, "Press A"},
      {pointerOnly, kv::InputKind::Keyboard, "Click"},
      {pointerOnly, kv::InputKind::Gamepad, "Click"},
      {touchOnly, kv::InputKind::Mouse, "Tap"},
      {touchOnly, kv::InputKind::Gamepad, "Tap"},
  };
  // An empty text passes the choice down the order gamepad, keyboard, mouse, touch. With
  // pointerOnly, Gamepad finds no gamepad or keyboard text and ends at "Click"; with touchOnly it
  // goes on to "Tap".
  for (const auto& c : cases) {
    EXPECT_EQ(c.prompt.textFor(c.kind), c.expected) << kv::inputKindName(c.kind);
  }
}

TEST(GesturePromptTest, TheTextFollowsTheLatestInputFromItsFirstFrame) {
  registerGameComponents();
  kv::test::ScratchEngine scratch;
  scratch.engine().input().state().setLastInputKind(kv::InputKind::Mouse);
  kv::SceneObject* prompt = scratch.instantiate("Prompt", R"({"name": "Prompt", "components": [
      {"type": "Text", "text": ""},
      {"type": "GesturePrompt", "touch": "Tap to play", "mouse": "Click to play"}]})");
  ASSERT_NE(prompt, nullptr);
  const kv::Text& text = *prompt->getComponent<kv::Text>();
  // No step has run yet, so the right text has to be in place as soon as the prompt is
  // instantiated.
  EXPECT_EQ(text.text(), "Click to play");

  kv::ScriptedInput& input = scratch.engine().input().scripted();
  input.touch(0, {10, 10});
  scratch.steps(2);
  EXPECT_EQ(text.text(), "Tap to play");
  // The finger is lifted first, so the mouse movement is the newest input when the next frames
  // run.
  input.lift(0);
  input.moveMouse({40, 40});
  scratch.steps(2);
  EXPECT_EQ(text.text(), "Click to play");
}

TEST(GesturePromptTest, ThePictureOfTheLatestGestureIsTheOnlyOneShown) {
  registerGameComponents();
  kv::test::ScratchEngine scratch;
  scratch.engine().input().state().setLastInputKind(kv::InputKind::Mouse);
  kv::SceneObject* prompt = scratch.instantiate("Prompt", R"({"name": "Prompt", "components": [
      {"type": "GesturePrompt", "touchPicture": "Finger", "mousePicture": "Mouse"}],
      "children": [{"name": "Finger", "components": []}, {"name": "Mouse", "components": []}]})");
  ASSERT_NE(prompt, nullptr);
  const auto* prompter = prompt->getComponent<GesturePrompt>();
  ASSERT_NE(prompter, nullptr);
  // The JSON gives the pictures as names, and these have been resolved to the prompt's own
  // children by now.
  kv::SceneObject* finger = prompter->touchPicture.get();
  kv::SceneObject* mouse = prompter->mousePicture.get();
  ASSERT_NE(finger, nullptr);
  ASSERT_NE(mouse, nullptr);
  EXPECT_FALSE(finger->activeSelf());
  EXPECT_TRUE(mouse->activeSelf());

  kv::ScriptedInput& input = scratch.engine().input().scripted();
  input.touch(0, {10, 10});
  scratch.steps(2);
  EXPECT_TRUE(finger->activeSelf());
  EXPECT_FALSE(mouse->activeSelf());
  // A key is not a finger: the desktop picture shows the mouse and its keys.
  input.lift(0);
  input.pressKey(kv::Key::LeftShift);
  scratch.steps(2);
  EXPECT_FALSE(finger->activeSelf());
  EXPECT_TRUE(mouse->activeSelf());
}

}  // namespace
}  // namespace game
