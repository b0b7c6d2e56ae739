#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kv {
namespace {

// A keyboard walks a screen of buttons laid out like this (units from the screen's centre):
//
//             Top (0, 200)
//   Left (-300, 0)   Middle (0, 0)   Right (300, 0)
//                   Bottom (0, -200)
//
// and a panel on its own canvas over it, with two buttons of its own.
class UiFocusTest : public ::testing::Test {
 protected:
  UiFocusTest() {
    screen = fixture.canvas("Screen");
    for (const auto& [name, at] :
         std::vector<std::pair<std::string, Vec2>>{{"Top", {0, 200}},
                                                   {"Left", {-300, 0}},
                                                   {"Middle", {0, 0}},
                                                   {"Right", {300, 0}},
                                                   {"Bottom", {0, -200}}}) {
      fixture.image(*screen, name, at, {160, 80});
      auto* button = fixture.world.find(Name(name))->addComponent<Button>();
      const Name clicked(name);
      button->addListener([this, clicked] { clicks.push_back(clicked.str()); });
    }
    screen->getComponent<Canvas>()->firstSelected = Ref<SceneObject>(fixture.world.find("Middle"));
  }

  // One frame in which `key` goes down.
  void key(Key pressed, bool shift = false) {
    fixture.input.beginFrame();
    if (shift) fixture.input.pressKey(Key::LeftShift);
    fixture.input.pressKey(pressed);
    fixture.ui.routePointers();
    fixture.ui.navigate();
    fixture.input.beginFrame();
    fixture.input.releaseKey(pressed);
    if (shift) fixture.input.releaseKey(Key::LeftShift);
    fixture.ui.navigate();
  }

  std::string focused() const {
    const Selectable* element = fixture.ui.focus().focused();
    return element ? element->object().name().str() : "nothing";
  }

  test::UiFixture fixture;
  SceneObject* screen = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UiFocusTest, ArrowsGoToTheNearestButtonThatWayAndTabWalksTheDataOrder) {
  key(Key::Down);
  EXPECT_EQ(focused(), "Middle") << "the first key shows where the focus starts";
  EXPECT_TRUE(fixture.ui.focus().ringVisible());
  struct Step {
    Key key;
    bool shift;
    const char* then;
  };
  const Step steps[] = {
      {Key::Left, false, "Left"},    {Key::Left, false, "Left"},    // nothing further left
      {Key::Right, false, "Middle"}, {Key::Up, false, "Top"},       // straight ahead wins
      {Key::Down, false, "Middle"},  {Key::Down, false, "Bottom"},  //
      {Key::Tab, false, "Top"},                                     // past the last, the first
      {Key::Tab, true, "Bottom"},    {Key::Tab, true, "Right"},
  };
  for (const Step& step : steps) {
    key(step.key, step.shift);
    EXPECT_EQ(focused(), step.then) << keyName(step.key) << (step.shift ? " with shift" : "");
  }
  EXPECT_TRUE(clicks.empty()) << "moving the focus taps nothing";
  key(Key::Return);
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
}

TEST_F(UiFocusTest, ReturnOnAFreshScreenTapsItsFirstSelectedAndAPressMovesTheFocusQuietly) {
  key(Key::Return);
  EXPECT_EQ(clicks, std::vector<std::string>{"Middle"});
  EXPECT_FALSE(fixture.ui.focus().ringVisible()) << "Return alone shows no ring";

  fixture.tap(test::centreOf({-300, 0}));
  EXPECT_EQ(focused(), "Left");
  EXPECT_FALSE(fixture.ui.focus().ringVisible());
  key(Key::Return);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Middle", "Left", "Left"}));
}

// On a screen whose arrows steer, they neither show the ring nor move the focus; Tab still does.
TEST_F(UiFocusTest, AScreenWhoseArrowsSteerMovesItsFocusWithTabOnly) {
  screen->getComponent<Canvas>()->arrowsMoveFocus = false;
  for (const Key arrow : {Key::Up, Key::Right, Key::Up, Key::Down}) key(arrow);
  EXPECT_FALSE(fixture.ui.focus().ringVisible());
  EXPECT_EQ(focused(), "Middle");
  key(Key::Tab);
  EXPECT_TRUE(fixture.ui.focus().ringVisible());
  EXPECT_TRUE(clicks.empty());
}

// The D-pad and the stick walk the focus as the arrows do, and A taps what it is on. Where the
// arrows steer, all three belong to the flight (A boosts there) and only Return still taps.
TEST_F(UiFocusTest, AGamepadWalksAndTapsLikeTheArrowsAndReturnExceptWhereTheArrowsSteer) {
  key(Key::PadDown);
  EXPECT_EQ(focused(), "Middle");
  EXPECT_TRUE(fixture.ui.focus().ringVisible());
  const std::pair<Key, const char*> steps[] = {{Key::PadLeft, "Left"},
                                               {Key::PadStickRight, "Middle"},
                                               {Key::PadStickUp, "Top"},
                                               {Key::PadDown, "Middle"},
                                               {Key::PadStickDown, "Bottom"}};
  for (const auto& [pressed, then] : steps) {
    key(pressed);
    EXPECT_EQ(focused(), then) << keyName(pressed);
  }
  key(Key::PadA);
  EXPECT_EQ(clicks, std::vector<std::string>{"Bottom"});

  screen->getComponent<Canvas>()->arrowsMoveFocus = false;
  for (const Key pressed : {Key::PadUp, Key::PadStickLeft, Key::PadA}) key(pressed);
  EXPECT_EQ(focused(), "Bottom");
  EXPECT_EQ(clicks, std::vector<std::string>{"Bottom"}) << "A boosts here";
  key(Key::Return);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Bottom", "Bottom"}));
}

TEST_F(UiFocusTest, APanelOnTopKeepsTheFocusAndGivesItBackWhenItCloses) {
  key(Key::Right);
  ASSERT_EQ(focused(), "Middle");
  SceneObject* panel = fixture.canvas("Panel", 5);
  fixture.image(*panel, "Yes", {-100, 0}, {120, 60})->object().addComponent<Button>();
  fixture.image(*panel, "No", {100, 0}, {120, 60})->object().addComponent<Button>();
  fixture.ui.navigate();
  EXPECT_EQ(focused(), "Yes") << "the visible ring follows onto the panel";
  key(Key::Up);
  EXPECT_EQ(focused(), "Yes") << "nothing above it on the panel; the screen below is out of reach";
  key(Key::Right);
  EXPECT_EQ(focused(), "No");
  panel->setActive(false);
  fixture.ui.navigate();
  EXPECT_EQ(focused(), "Middle");
}

}  // namespace
}  // namespace kv
