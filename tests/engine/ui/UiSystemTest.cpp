/*
 * Checks which button a tap reaches, whether a touch counts as the interface's or the game's, and
 * which items are handed over for drawing. Tests start from a OneButton, or from a
 * DisplayUnderPanel that puts a panel canvas over it, and feed it scripted touches; a press and
 * its release are two separate frames, so state can be read or changed in between. Clicks are
 * counted by listeners, and ownership is read through pointerOverInterface, whose argument is a
 * touch's index. Drawing is checked apart from input, by calling emit on a RenderFrame and reading
 * its ui items. The table-driven tests build a fresh screen per case, so one arrangement cannot
 * affect the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kv {
namespace {

// A button in the middle of the screen that counts its clicks.
struct OneButton : test::UiFixture {
  OneButton() {
    root = canvas("Canvas");
    buttonImage = image(*root, "Play", {0, 0}, {200, 80});
    buttonObject = &buttonImage->object();
    button = buttonObject->addComponent<Button>();
    // The listener captures this, so a OneButton has to stay where it was built for as long as it
    // is tapped.
    button->addListener([this] { ++clicks; });
  }
  SceneObject* root;
  Image* buttonImage;
  SceneObject* buttonObject;
  Button* button;
  int clicks = 0;
  // The button spans pixels 540..740 by 320..400. This point is (690, 380), inside but away from
  // the centre; offButton is (940, 360), 200 pixels past the right edge.
  const Vec2 onButton = test::centreOf({50, 20});
  const Vec2 offButton = test::centreOf({300, 0});
};

TEST(UiSystem, ATapOnAButtonClicksItAndTheTouchBelongsToTheInterface) {
  OneButton screen;
  screen.press(screen.onButton);
  EXPECT_TRUE(screen.ui.pointerOverInterface(0));
  EXPECT_TRUE(screen.ui.isPressed(*screen.button));
  EXPECT_EQ(screen.clicks, 0) << "a press alone is not a click";
  // A frame without news: the finger stays down, and the interface must still own the touch it
  // took a frame earlier.
  screen.hold();
  EXPECT_TRUE(screen.ui.pointerOverInterface(0));
  screen.release(screen.onButton);
  EXPECT_EQ(screen.clicks, 1);
  EXPECT_TRUE(screen.ui.pointerOverInterface(0)) << "the game also sees the lift; it is ours";
  EXPECT_FALSE(screen.ui.isPressed(*screen.button));

  screen.tap(screen.offButton);
  EXPECT_EQ(screen.clicks, 1);
  EXPECT_FALSE(screen.ui.pointerOverInterface(0));
}

TEST(UiSystem, OnlyTheTouchThatLandedOnTheButtonIsTheInterfaces) {
  OneButton screen;
  const ContactId steering{ContactSource::Script, 7};
  // This contact lands a frame before the finger, which makes it touch 0 and the finger touch 1 in
  // the checks below.
  screen.frame([&] { screen.input.pressContact(steering, screen.offButton); });
  screen.press(screen.onButton);
  ASSERT_EQ(screen.input.touchCount(), 2);
  EXPECT_FALSE(screen.ui.pointerOverInterface(0));
  EXPECT_TRUE(screen.ui.pointerOverInterface(1));
  // A finger that slides onto the button later does not take it over.
  screen.frame([&] { screen.input.moveContact(steering, screen.onButton); });
  EXPECT_FALSE(screen.ui.pointerOverInterface(0));
  // The lift happens over the button, yet there is no click, because this touch landed outside it.
  // Where a touch lands decides its owner for the rest of its life.
  screen.frame([&] { screen.input.releaseContact(steering, screen.onButton); });
  EXPECT_EQ(screen.clicks, 0);
  EXPECT_FALSE(screen.ui.pointerOverInterface(5)) << "an index past the touches";
}

TEST(UiSystem, ThePressShowsOnlyWhileOverTheButtonAndALiftElsewhereIsNoClick) {
  OneButton screen;
  screen.press(screen.onButton);
  screen.move(screen.offButton);
  EXPECT_FALSE(screen.ui.isPressed(*screen.button));
  EXPECT_TRUE(screen.ui.pointerOverInterface(0)) << "still the interface's touch";
  // Sliding back shows the press again, so leaving the button suspends the press without ending
  // it. What counts for the click is where the finger lifts.
  screen.move(screen.onButton);
  EXPECT_TRUE(screen.ui.isPressed(*screen.button));
  screen.move(screen.offButton);
  screen.release(screen.offButton);
  EXPECT_EQ(screen.clicks, 0);

  screen.press(screen.onButton);
  // The finger is still over the button here, so a normal lift would have clicked; the cancel
  // alone makes the difference.
  screen.frame([&] { screen.input.cancelContact(screen.finger); });
  EXPECT_EQ(screen.clicks, 0) << "a cancelled touch never clicks";
}

TEST(UiSystem, ADisabledButtonIgnoresTapsAndLeavesTheTouchToTheGame) {
  OneButton screen;
  screen.button->interactable = false;
  screen.tap(screen.onButton);
  EXPECT_FALSE(screen.ui.pointerOverInterface(0));
  // Calling click() directly bypasses the pointer routing, which shows that the button itself also
  // refuses while it is not interactable.
  screen.button->click();
  EXPECT_EQ(screen.clicks, 0);

  // Disabled between press and release: the release does nothing either.
  screen.button->interactable = true;
  screen.press(screen.onButton);
  // The press was accepted while the button was live, so interactable has to be looked at again
  // when the finger lifts.
  screen.button->interactable = false;
  screen.release(screen.onButton);
  EXPECT_EQ(screen.clicks, 0);
}

TEST(UiSystem, TheTopmostTargetTakesThePress) {
  struct Case {
    std::string what;
    // Builds on the screen of OneButton; returns the listener count to expect per tap.
    std::function<void(OneButton&, int& otherClicks)> arrange;
    int clicks;
    int otherClicks;
    // Whether the touch counts as the interface's once pressed. It can be false although something
    // was hit: a plain image stops the press from reaching the button but does not claim the
    // touch.
    bool interfaces;
  };
  const std::vector<Case> cases{
      {"a later sibling covers an earlier one",
       [](OneButton& s, int& other) {
         s.image(*s.root, "Cover", {0, 0}, {200, 80})
             ->object()
             .addComponent<Button>()
             ->addListener([&other] { ++other; });
       },
       0, 1, true},
      {"a higher sorting order wins although its canvas is older",
       [](OneButton& s, int& other) {
         // The older canvas goes from 0 to 5 and so beats the newer one at 1. Were creation order
         // to decide, the newer button would get the click.
         s.root->getComponent<Canvas>()->sortingOrder = 5;
         SceneObject* low = s.canvas("Low", 1);
         s.image(*low, "Under", {0, 0}, {200, 80})
             ->object()
             .addComponent<Button>()
             ->addListener([&other] { ++other; });
       },
       1, 0, true},
      {"a plain image on top blocks the button",
       [](OneButton& s, int&) {
         // A later sibling of the button, spanning pixels 340..940 by 160..560, so it lies over
         // the whole button.
         s.image(*s.root, "Panel", {0, 0}, {600, 400});
       },
       0, 0, false},
      {"an image that is no raycast target lets the press through",
       [](OneButton& s, int&) {
         s.image(*s.root, "Glow", {0, 0}, {600, 400})->raycastTarget = false;
       },
       1, 0, true},
      {"the button's own icon passes the press to the button",
       [](OneButton& s, int&) {
         // The icon spans 550..730 by 330..390 and so is what the tap at (690, 380) hits first. It
         // has no Button of its own, and the press goes up to its parent's.
         s.image(*s.buttonObject, "Icon", {0, 0}, {180, 60});
       },
       1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneButton screen;
    int otherClicks = 0;
    c.arrange(screen, otherClicks);
    screen.press(screen.onButton);
    EXPECT_EQ(screen.ui.pointerOverInterface(0), c.interfaces);
    screen.release(screen.onButton);
    EXPECT_EQ(screen.clicks, c.clicks);
    EXPECT_EQ(otherClicks, c.otherClicks);
  }
}

TEST(UiSystem, AHiddenCanvasNeitherTakesTapsNorDraws) {
  struct Case {
    std::string what;
    std::function<void(OneButton&)> hide;
  };
  const std::vector<Case> cases{
      {"canvas disabled", [](OneButton& s) { s.root->getComponent<Canvas>()->setEnabled(false); }},
      {"canvas object inactive", [](OneButton& s) { s.root->setActive(false); }},
      {"inside a nested canvas of a disabled one",
       [](OneButton& s) {
         // The button's own canvas stays enabled here; it is hidden purely through the disabled
         // canvas it is moved into.
         SceneObject* outer = s.canvas("Outer");
         s.root->transform().setParent(&outer->transform(), false);
         outer->getComponent<Canvas>()->setEnabled(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneButton screen;
    c.hide(screen);
    screen.tap(screen.onButton);
    EXPECT_EQ(screen.clicks, 0);
    EXPECT_FALSE(screen.ui.pointerOverInterface(0));
    render::RenderFrame frame;
    screen.ui.emit(frame, Vec2(test::UiFixture::kScreen));
    EXPECT_TRUE(frame.ui.empty());
  }
}

TEST(UiSystem, EmitsImagesAndTextsInDrawingOrderWithTheirStateAndFill) {
  OneButton screen;
  screen.button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  screen.buttonImage->color = {1, 0, 0, 1};
  // A child of the button, so it is drawn right after the button's image and before Boost, the
  // button's later sibling. That order fixes the indices used below.
  Text* label = screen.element(*screen.buttonObject, "Label", {0, 0}, {200, 80})
                    ->object()
                    .addComponent<Text>();
  label->setText("PLAY");
  label->fontSize = 30;
  Image* fill = screen.image(*screen.root, "Boost", {0, 200}, {300, 20});
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Radial;
  fill->fillOrigin = 2;
  fill->fillAmount = 0.25f;
  SceneObject* overlay = screen.canvas("Overlay", 3);
  screen.image(*overlay, "Flash", {0, 0}, {10, 10});

  screen.press(screen.onButton);
  render::RenderFrame frame;
  // Emitted for a screen twice the 1280×720 one, so units double: 200×80 becomes 400×160, and
  // around the centre (1280, 720) the rect starts at (1280 - 200, 720 - 80) = (1080, 640).
  screen.ui.emit(frame, Vec2(2560, 1440));
  ASSERT_EQ(frame.ui.size(), 4u);

  const render::UiItem& button = frame.ui[0];
  EXPECT_EQ(button.kind, render::UiItem::Kind::Rect);
  EXPECT_EQ(button.rect, Vec4(1080, 640, 400, 160));
  // Colours multiply per channel: red (1, 0, 0) times grey 0.5 gives (0.5, 0, 0), and alpha stays
  // 1 × 1.
  EXPECT_EQ(button.colour, Vec4(0.5f, 0, 0, 1)) << "the image's red tinted by the pressed grey";
  EXPECT_EQ(button.fill, render::FillMethod::None);

  const render::UiItem& text = frame.ui[1];
  EXPECT_EQ(text.kind, render::UiItem::Kind::Text);
  EXPECT_EQ(frame.chars(text.firstChar, text.charCount), "PLAY");
  EXPECT_FLOAT_EQ(text.text.size, 60.0f) << "a 30-unit line on a screen twice the reference";

  const render::UiItem& gaugeItem = frame.ui[2];
  EXPECT_EQ(gaugeItem.fill, render::FillMethod::Radial);
  EXPECT_FLOAT_EQ(gaugeItem.fillAmount, 0.25f);
  EXPECT_EQ(gaugeItem.fillOrigin, 2);

  EXPECT_EQ(frame.ui[3].sortingOrder, 3);
  EXPECT_EQ(frame.ui[0].sortingOrder, 0);

  fill->fillAmount = 1.5f;  // a gauge over full draws full, not beyond
  // The fill method is still Radial, but a Simple image ignores it, so the item must come out with
  // no fill.
  fill->type = ImageType::Simple;
  // Emptied first, so that the indices below refer to the items of the second emit.
  frame.clear();
  screen.release(screen.onButton);
  screen.ui.emit(frame, Vec2(2560, 1440));
  EXPECT_EQ(frame.ui[0].colour, Vec4(1, 0, 0, 1)) << "released: the normal colour";
  EXPECT_EQ(frame.ui[2].fill, render::FillMethod::None);
}

TEST(UiSystem, ATapThatHidesTheInterfaceLeavesTheNextTouchToTheGame) {
  OneButton screen;
  // Runs after the counting listener within the same click, so the canvas vanishes while the
  // frame's touches are still being routed.
  screen.button->addListener([&screen] { screen.root->setActive(false); });
  const ContactId second{ContactSource::Script, 2};
  screen.press(screen.onButton);
  // Lift the first finger and land a second one on the button in the same frame.
  screen.frame([&] {
    // The lift has to come before the new press: its click hides the canvas, and the second touch
    // then finds no button. The first touch remains the interface's although its button is gone.
    screen.input.releaseContact(screen.finger, screen.onButton);
    screen.input.pressContact(second, screen.onButton);
  });
  EXPECT_EQ(screen.clicks, 1);
  EXPECT_TRUE(screen.ui.pointerOverInterface(0));
  EXPECT_FALSE(screen.ui.pointerOverInterface(1)) << "the button is gone for the second touch";
}

// The run's display under a pause panel: the boost button with its icon, and a score that only
// shows. The panel's dim lets presses through, so only the modal rule keeps them off the button.
struct DisplayUnderPanel : OneButton {
  DisplayUnderPanel() {
    image(*buttonObject, "Icon", {0, 0}, {60, 60})->raycastTarget = false;
    score = element(*root, "Score", {0, 300}, {400, 60})->object().addComponent<Text>();
    score->setText("00000410");
    panel = canvas("Panel", 20);
    // Covers the whole screen, but as it is no raycast target, a tap at the button's place still
    // reaches the button unless the panel is modal.
    image(*panel, "Dim", {0, 0}, {1280, 720}, {0, 0, 0, 0.75f})->raycastTarget = false;
    panelButton = image(*panel, "Resume", {0, -200}, {300, 80})->object().addComponent<Button>();
    panelButton->addListener([this] { ++panelClicks; });
  }
  // Counts the rects on the display's own canvas, which has order 0; the panel's dim and button
  // have another order and are left out. A text item that turns up must be the score, unchanged.
  int drawnRects() {
    render::RenderFrame frame;
    ui.emit(frame, Vec2(kScreen));
    int rects = 0;
    for (const render::UiItem& item : frame.ui) {
      if (item.kind == render::UiItem::Kind::Rect && item.sortingOrder == 0) ++rects;
      if (item.kind == render::UiItem::Kind::Text) {
        EXPECT_EQ(frame.chars(item.firstChar, item.charCount), "00000410");
      }
    }
    return rects;
  }
  Text* score;
  SceneObject* panel;
  Button* panelButton;
  int panelClicks = 0;
};

TEST(UiSystem, AModalPanelTakesTheControlsOfTheCanvasesBelowIt) {
  struct Case {
    std::string what;
    std::function<void(DisplayUnderPanel&)> arrange;
    // Stands for two things at once: the button and its icon are drawn, and a tap on the button
    // clicks it and belongs to the interface.
    bool controlsShown;
  };
  const std::vector<Case> cases{
      {"no panel is modal", [](DisplayUnderPanel&) {}, true},
      {"the panel is modal",
       [](DisplayUnderPanel& s) { s.panel->getComponent<Canvas>()->modal = true; }, false},
      {"a modal canvas that draws below the display",
       [](DisplayUnderPanel& s) {
         s.panel->getComponent<Canvas>()->sortingOrder = -1;
         // The modal canvas at -2 lies below both the panel at -1 and the display at 0. Modality
         // reaches downwards, so neither of them loses its controls.
         s.canvas("Backdrop", -2)->getComponent<Canvas>()->modal = true;
       },
       true},
      {"a modal panel that is switched off",
       [](DisplayUnderPanel& s) {
         s.panel->getComponent<Canvas>()->modal = true;
         s.panel->getComponent<Canvas>()->setEnabled(false);
       },
       true},
      {"a modal canvas inside a switched-off one",
       [](DisplayUnderPanel& s) {
         SceneObject* outer = s.canvas("Outer", 30);
         SceneObject* inner = s.canvas("Inner", 30);
         inner->transform().setParent(&outer->transform(), false);
         // The inner canvas is enabled, modal and above the display, yet must not count, because
         // the canvas around it is switched off.
         inner->getComponent<Canvas>()->modal = true;
         outer->getComponent<Canvas>()->setEnabled(false);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplayUnderPanel screen;
    c.arrange(screen);
    EXPECT_EQ(screen.drawnRects(), c.controlsShown ? 2 : 0) << "the button and its icon";
    screen.tap(screen.onButton);
    EXPECT_EQ(screen.clicks, c.controlsShown ? 1 : 0);
    EXPECT_EQ(screen.ui.pointerOverInterface(0), c.controlsShown);
    // False just for the case that disables the panel itself; in the others Resume must still
    // click, even when its own panel is the modal one.
    const bool panelLive = screen.panel->getComponent<Canvas>()->enabled();
    screen.tap(test::centreOf({0, -200}));
    EXPECT_EQ(screen.panelClicks, panelLive ? 1 : 0) << "the panel's own buttons stay";
  }
}

TEST(UiSystem, AnAllCapsTextIsDrawnInCapitalsAndKeepsItsOwnCase) {
  OneButton screen;
  Text* label = screen.element(*screen.buttonObject, "Label", {0, 0}, {200, 80})
                    ->object()
                    .addComponent<Text>();
  label->setText("Continue x2, caf\u00e9!");
  label->allCaps = true;
  render::RenderFrame frame;
  screen.ui.emit(frame, Vec2(test::UiFixture::kScreen));
  ASSERT_EQ(frame.ui.size(), 2u);
  // Item 0 is the button's image and item 1 its label. Digits and punctuation pass through
  // unchanged, and so does the é, which takes two bytes in UTF-8.
  EXPECT_EQ(frame.chars(frame.ui[1].firstChar, frame.ui[1].charCount), "CONTINUE X2, CAF\u00e9!")
      << "ASCII letters only: a UTF-8 sequence is not cut";
  // The capitals are made for the frame alone; the component keeps the string it was given.
  EXPECT_EQ(label->text(), "Continue x2, caf\u00e9!");
}

}  // namespace
}  // namespace kv
