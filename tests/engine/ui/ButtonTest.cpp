/*
 * Checks how a button keeps and calls its listeners, mostly through click() and without any touch
 * input. Listeners append a word to the shared list heard, so its contents show who was called and
 * in which order. Handles returned by addListener are what removal works with, including removal
 * from inside a running click.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kv {
namespace {

// The world comes from a base class and is therefore ready when the constructor creates the button
// in it.
struct ButtonTest : testing::Test, test::UiFixture {
  ButtonTest() : button(world.createObject("Button")->addComponent<Button>()) {}
  Button* button;
  std::vector<std::string> heard;
};

TEST_F(ButtonTest, ListenersRunInOrderUntilRemovedByTheirHandle) {
  const int first = button->addListener([this] { heard.push_back("first"); });
  const int second = button->addListener([this] { heard.push_back("second"); });
  EXPECT_NE(first, second);
  button->click();
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

  heard.clear();
  EXPECT_TRUE(button->removeListener(first));
  EXPECT_FALSE(button->removeListener(first)) << "already gone";
  // 0 is not the handle of a listener, so a variable that starts at 0 can be passed without
  // removing anything.
  EXPECT_FALSE(button->removeListener(0));
  button->click();
  EXPECT_EQ(heard, (std::vector<std::string>{"second"}));

  heard.clear();
  button->removeAllListeners();
  button->click();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(button->listenerCount(), 0u);
}

TEST_F(ButtonTest, AListenerMayRemoveItselfOrAddAnotherWhileTheButtonCalls) {
  int once = 0;
  // The handle is known only after addListener returns, so it is captured by reference and read at
  // click time. The listener goes on using its captures after removing itself, so the button must
  // keep the function alive until the call ends.
  once = button->addListener([this, &once] {
    heard.push_back("once");
    button->removeListener(once);
    button->addListener([this] { heard.push_back("added"); });
  });
  button->addListener([this] { heard.push_back("always"); });
  button->click();
  EXPECT_EQ(heard, (std::vector<std::string>{"once", "always"}))
      << "one added during a click waits for the next click";
  heard.clear();
  button->click();
  EXPECT_EQ(heard, (std::vector<std::string>{"always", "added"}));
}

TEST_F(ButtonTest, AListenerRemovedByAnEarlierOneIsNotCalled) {
  // Captured by reference for the same reason: the second listener gets its handle after the first
  // one has been added.
  int later = 0;
  button->addListener([this, &later] { button->removeListener(later); });
  later = button->addListener([this] { heard.push_back("later"); });
  button->click();
  EXPECT_TRUE(heard.empty());
}

// Listeners are closures over the objects of whoever added them, so a copy that kept them would
// report its clicks to the original's owner.
TEST_F(ButtonTest, ACopyKeepsItsFieldsButNotTheOriginalsListeners) {
  button->addListener([this] { heard.push_back("original"); });
  button->normalColor = {0, 1, 0, 1};
  SceneObject* copy = world.instantiate(button->object());
  auto* copied = copy->getComponent<Button>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->normalColor, Color(0, 1, 0, 1));
  copied->click();
  EXPECT_TRUE(heard.empty());
}

TEST_F(ButtonTest, ClickDoesNothingWhileTheButtonIsDisabledOrItsObjectInactive) {
  button->addListener([this] { heard.push_back("click"); });
  button->setEnabled(false);
  button->click();
  button->setEnabled(true);
  // The component is enabled again by now, so this click tests the inactive object alone.
  button->object().setActive(false);
  button->click();
  EXPECT_TRUE(heard.empty());
  button->object().setActive(true);
  button->click();
  // The single call also shows that the listener itself survived both states.
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace kv
