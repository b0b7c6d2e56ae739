/*
 * Checks that a toggle's value, its listeners and its check mark stay in step. The value changes
 * by a tap, by setIsOn() or by writing the field; the first two tell the listeners, the last does
 * not. The check mark then follows when the interface emits a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kv {
namespace {

// A switch in the middle of the screen with a check mark inside it.
struct ToggleScreen : test::UiFixture {
  // The box carries the image and the toggle, and the check mark is its child. The listener added
  // here notes the new values in order, so heard is the full history of announced changes.
  ToggleScreen() {
    SceneObject* root = canvas("Canvas");
    SceneObject* box = &image(*root, "MusicToggle", {0, 0}, {60, 60})->object();
    check = image(*box, "Check", {0, 0}, {40, 40}, {0, 1, 0, 1});
    toggle = box->addComponent<Toggle>();
    toggle->graphic = check;
    toggle->addListener([this](bool on) { heard.push_back(on); });
  }
  Toggle* toggle;
  Image* check;
  std::vector<bool> heard;
  const Vec2 onToggle = test::centreOf({10, 10});
};

TEST(Toggle, TapsFlipItAndEachChangeIsHeardWithTheNewValue) {
  ToggleScreen screen;
  screen.tap(screen.onToggle);
  EXPECT_TRUE(screen.toggle->isOn);
  screen.tap(screen.onToggle);
  EXPECT_FALSE(screen.toggle->isOn);
  EXPECT_EQ(screen.heard, (std::vector<bool>{true, false}));

  screen.toggle->setIsOn(false);
  EXPECT_EQ(screen.heard.size(), 2u) << "setting the value it has is no change";
  // A toggle that takes no input also does not claim the touch, which leaves it to whatever lies
  // behind the interface.
  screen.toggle->interactable = false;
  screen.tap(screen.onToggle);
  EXPECT_FALSE(screen.toggle->isOn);
  EXPECT_FALSE(screen.ui.pointerOverInterface(0));
}

TEST(Toggle, RemovedListenersHearNothing) {
  ToggleScreen screen;
  int other = 0;
  // Added next to the fixture's own listener, so removing it must leave that one in place.
  const int handle = screen.toggle->addListener([&other](bool) { ++other; });
  EXPECT_TRUE(screen.toggle->removeListener(handle));
  screen.toggle->setIsOn(true);
  // The first change has been heard by now. This drops the fixture's listener too, so the second
  // change adds nothing to the list.
  screen.toggle->removeAllListeners();
  screen.toggle->setIsOn(false);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(screen.heard, (std::vector<bool>{true}));
}

TEST(Toggle, TheGraphicShowsWhileItIsOnEvenWhenTheFieldIsWrittenDirectly) {
  ToggleScreen screen;
  screen.toggle->setIsOn(true);
  EXPECT_TRUE(screen.check->enabled());
  screen.toggle->setIsOn(false);
  EXPECT_FALSE(screen.check->enabled());

  screen.toggle->isOn = true;  // nobody is told, but the check mark follows
  // The mark was switched off above and the field write alone does not switch it on. Emitting a
  // frame does, and in time for the mark to be drawn in that same frame.
  render::RenderFrame frame;
  screen.ui.emit(frame, Vec2(test::UiFixture::kScreen));
  EXPECT_TRUE(screen.check->enabled());
  ASSERT_EQ(frame.ui.size(), 2u) << "the box and its check mark";
  // The box comes first and its child after it, so index 1 is the green mark.
  EXPECT_EQ(frame.ui[1].colour, Color(0, 1, 0, 1));
  EXPECT_EQ(screen.heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace kv
