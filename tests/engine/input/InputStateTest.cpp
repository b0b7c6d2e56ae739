/*
 * Checks how InputState turns raw contact, key, mouse and stick calls into the touches, key edges
 * and buttons that a game reads each frame. Every frame opens with beginFrame, which retires the
 * edges and finished touches of the previous one; the calls after it build up the new frame.
 * Mirror listens to one state and repeats its changes on a second, which must end up equal. The
 * closing tests cover key names, button bindings and the record of which kind of device was used
 * last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/LogCapture.h"

namespace kv::test {
namespace {

// The raw numbers differ from 0 and 1 on purpose of clarity: touches report a small fingerId of
// their own, not the number a contact arrives with.
constexpr ContactId kFingerA{ContactSource::Finger, 11};
constexpr ContactId kFingerB{ContactSource::Finger, 22};

class InputStateTest : public ::testing::Test {
 protected:
  InputState input{{800, 600}};
};

TEST_F(InputStateTest, TouchLandingAndLiftingInOneFrameShowsBeganThenEnded) {
  input.beginFrame();
  input.pressContact(kFingerA, {10, 20});
  input.moveContact(kFingerA, {12, 22});
  // The landing frame can show only one phase, so the lift is held back until the next beginFrame.
  // This frame keeps the position of the last move, (12, 22).
  input.releaseContact(kFingerA, {15, 25});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0), (Touch{0, {12, 22}, {0, 0}, TouchPhase::Began}));
  // The lifted contact is no longer down, so another press is a new finger.
  EXPECT_FALSE(input.hasContact(kFingerA));

  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  // The position is now that of the release, and the delta is measured from the last one shown:
  // (15, 25) minus (12, 22) is (3, 3).
  EXPECT_EQ(input.getTouch(0), (Touch{0, {15, 25}, {3, 3}, TouchPhase::Ended}));

  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputStateTest, CancelOnTheLandingFrameShowsCanceledNextFrame) {
  input.beginFrame();
  input.pressContact(kFingerA, {10, 20});
  input.cancelContact(kFingerA);
  // As with a lift, a cancel on the landing frame is shown one frame later, so the game sees the
  // touch begin before it ends.
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputStateTest, LiftingTheFirstFingerMakesTheSecondTouchZeroAndFreesItsId) {
  input.beginFrame();
  input.pressContact(kFingerA, {1, 1});
  input.pressContact(kFingerB, {2, 2});
  input.beginFrame();
  input.releaseContact(kFingerA, {1, 1});
  // A lifted touch still counts for the rest of the frame in which it shows Ended.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.getTouch(1).fingerId, 1);

  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  // The index into the touches and the fingerId part ways here: the remaining finger moves to
  // index 0 but keeps id 1.
  EXPECT_EQ(input.getTouch(0).fingerId, 1);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);

  // The freed id is handed to the next finger, which comes after the older one.
  input.pressContact(kFingerA, {3, 3});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(1).fingerId, 0);
}

TEST_F(InputStateTest, AnEleventhContactIsIgnoredWithItsLaterEvents) {
  input.beginFrame();
  // Runs one past the limit, so the contact numbered kMaxTouches is the one refused.
  for (int i = 0; i < InputState::kMaxTouches + 1; ++i) {
    input.pressContact({ContactSource::Finger, i}, {static_cast<float>(i), 0});
  }
  EXPECT_EQ(input.touchCount(), InputState::kMaxTouches);
  const ContactId eleventh{ContactSource::Finger, InputState::kMaxTouches};
  EXPECT_FALSE(input.hasContact(eleventh));
  input.beginFrame();
  // Events for the refused contact must not land on some other touch, so every accepted one stays
  // Stationary.
  input.moveContact(eleventh, {50, 50});
  input.releaseContact(eleventh, {50, 50});
  for (const Touch& touch : input.touches()) EXPECT_EQ(touch.phase, TouchPhase::Stationary);
}

TEST_F(InputStateTest, ContactsOfDifferentSourcesWithTheSameNumberAreDifferentTouches) {
  input.beginFrame();
  input.pressContact({ContactSource::Mouse, 0}, {1, 1});
  input.pressContact({ContactSource::Script, 0}, {2, 2});
  input.beginFrame();
  // A contact is identified by source and number together. Matching on the number alone would end
  // the mouse's touch instead.
  input.releaseContact({ContactSource::Script, 0}, {2, 2});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Ended);
}

TEST_F(InputStateTest, TouchOutOfRangeIsReportedAndReadsAsCanceled) {
  LogCapture log;
  input.beginFrame();
  const Touch touch = input.getTouch(0);
  EXPECT_EQ(touch.phase, TouchPhase::Canceled);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("touch index 0"), std::string::npos);
}

TEST_F(InputStateTest, KeyEdgesBelongToOneFrame) {
  struct Frame {
    std::vector<bool> pressRelease;  // the calls made during the frame, true = press
    // Read after the frame's calls. A tap inside one frame gives down and up both true while held
    // is false, so down does not imply held.
    bool down, held, up;
  };
  const std::vector<Frame> frames = {
      {{true}, true, true, false},         // lands
      {{}, false, true, false},            // held
      {{true}, false, true, false},        // a repeated press is not a new edge
      {{false}, false, false, true},       // released
      {{}, false, false, false},           // gone
      {{true, false}, true, false, true},  // a tap within one frame keeps both edges
      {{false}, false, false, false},      // a release of a released key is nothing
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    input.beginFrame();
    for (bool press : frames[i].pressRelease) {
      press ? input.pressKey(Key::Space) : input.releaseKey(Key::Space);
    }
    EXPECT_EQ(input.getKeyDown("space"), frames[i].down);
    EXPECT_EQ(input.getKey("space"), frames[i].held);
    EXPECT_EQ(input.getKeyUp("space"), frames[i].up);
    // A key that was never pressed stays quiet whatever happens to Space.
    EXPECT_FALSE(input.getKey("e"));
  }
}

TEST_F(InputStateTest, ButtonWithTwoKeysGoesDownOnTheFirstAndUpOnTheLast) {
  // Fire1 already has LeftCtrl by default, so this adds a second key instead of replacing the
  // first.
  input.bindings().bind("Fire1", Key::Return);
  input.beginFrame();
  input.pressKey(Key::LeftCtrl);
  EXPECT_TRUE(input.getButtonDown("Fire1"));
  input.beginFrame();
  input.pressKey(Key::Return);
  // The button was already held through LeftCtrl, so the second key makes no new edge.
  EXPECT_FALSE(input.getButtonDown("Fire1"));
  EXPECT_TRUE(input.getButton("Fire1"));
  input.beginFrame();
  input.releaseKey(Key::LeftCtrl);
  // Return still holds the button, so letting go of one key is not yet a release.
  EXPECT_FALSE(input.getButtonUp("Fire1"));
  EXPECT_TRUE(input.getButton("Fire1"));
  input.beginFrame();
  input.releaseKey(Key::Return);
  EXPECT_TRUE(input.getButtonUp("Fire1"));
  EXPECT_FALSE(input.getButton("Fire1"));
}

TEST_F(InputStateTest, UnknownNamesAreReportedOnceAndNeverPressed) {
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) {
    input.beginFrame();
    // Space really is pressed, so a lookup that ignored case would return true just below.
    input.pressKey(Key::Space);
    EXPECT_FALSE(input.getKeyDown("Space"));  // names are lower case
    EXPECT_FALSE(input.getButtonDown("Fire2"));
    EXPECT_FALSE(input.getKey("spacebar"));
  }
  // Three names over three frames are nine failed lookups but only three reports, in the order the
  // names were first used.
  ASSERT_EQ(log.errors().size(), 3u);
  EXPECT_NE(log.errors()[0].find("\"Space\""), std::string::npos);
  EXPECT_NE(log.errors()[1].find("button \"Fire2\""), std::string::npos);
  EXPECT_NE(log.errors()[2].find("\"spacebar\""), std::string::npos);
}

TEST_F(InputStateTest, FocusLossCancelsContactsAndReleasesKeys) {
  input.beginFrame();
  input.pressContact(kFingerA, {5, 5});
  input.pressKey(Key::LeftCtrl);
  // Moves past the landing frame, so the cancel below shows at once instead of a frame later.
  input.beginFrame();
  input.cancelEverything();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
  // Letting go of the keys still makes a proper release edge, so a button held when focus is lost
  // does not stay stuck.
  EXPECT_TRUE(input.getButtonUp("Fire1"));
  EXPECT_FALSE(input.getKey(Key::LeftCtrl));
}

// Writes down what it hears and makes the same calls on a second state, as a replay would.
class Mirror final : public InputListener {
 public:
  explicit Mirror(InputState& copy) : copy_(copy) {}

  void contactPressed(ContactId id, glm::vec2 p, InputKind kind) override {
    // Only the number is written down, not the source, so a finger and a script contact with equal
    // numbers would read alike in the list.
    note("press", id.value, p);
    copy_.pressContact(id, p, kind);
  }
  void contactMoved(ContactId id, glm::vec2 p) override {
    note("move", id.value, p);
    copy_.moveContact(id, p);
  }
  void contactReleased(ContactId id, glm::vec2 p) override {
    note("release", id.value, p);
    copy_.releaseContact(id, p);
  }
  void contactCancelled(ContactId id) override {
    // A cancel carries no position, so the line always ends in 0,0.
    note("cancel", id.value, {});
    copy_.cancelContact(id);
  }
  void everythingCancelled() override {
    heard.push_back("let go");
    copy_.cancelEverything();
  }
  void keyPressed(Key key) override {
    heard.push_back("down " + std::string(keyName(key)));
    copy_.pressKey(key);
  }
  void keyReleased(Key key) override {
    heard.push_back("up " + std::string(keyName(key)));
    copy_.releaseKey(key);
  }
  void mouseMoved(glm::vec2 p) override {
    note("mouse", 0, p);
    copy_.setMousePosition(p);
  }
  void mouseScrolled(glm::vec2 notches) override {
    note("scroll", 0, notches);
    copy_.addMouseScroll(notches);
  }
  void gamepadStickMoved(glm::vec2 stick) override {
    // note() cuts coordinates down to whole numbers, so the stick is scaled by ten to keep a
    // digit: 0.5 is written as 5 and -1 as -10.
    note("stick", 0, stick * 10.0f);
    copy_.setGamepadStick(stick);
  }

  std::vector<std::string> heard;

 private:
  void note(const char* what, std::int64_t id, glm::vec2 p) {
    heard.push_back(std::string(what) + " " + std::to_string(id) + " " +
                    std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)));
  }

  // Held by reference, so the copied state has to outlive the mirror.
  InputState& copy_;
};

TEST_F(InputStateTest, AListenerHearsOnlyTheChangesTheStateTookAndSoCanRepeatThem) {
  InputState copy{{800, 600}};
  Mirror mirror(copy);
  input.setListener(&mirror);
  // The mirror passes on no frame starts, so both states are advanced together by hand. Otherwise
  // their edges and phases would drift apart.
  auto frame = [&] {
    input.beginFrame();
    copy.beginFrame();
  };
  frame();
  input.moveContact(kFingerA, {1, 1});  // not down: no change
  input.pressContact(kFingerA, {10, 20});
  input.pressContact(kFingerA, {11, 21});  // a repeated press is a move
  input.releaseKey(Key::E);                // not held: no change
  input.pressKey(Key::E);
  input.pressKey(Key::E);
  input.setMousePosition({4, 4});
  input.setMousePosition({4, 4});
  input.addMouseScroll({0, 2});
  input.setGamepadStick({0.5f, -1.0f});
  input.setGamepadStick({0.5f, -1.0f});  // the other axis reported, unchanged: no change
  input.setGamepadStick({0.0f, 3.0f});   // held to the stick's reach
  frame();
  // The second state received the stick after it was limited, so 3 has become 1 in the copy and 10
  // in the heard list.
  EXPECT_EQ(copy.gamepadStick(), glm::vec2(0.0f, 1.0f));
  // The finger already holds one of the ten places. Script contacts 0 to 8 take the other nine,
  // and number 9 is refused and not heard.
  for (std::int64_t extra = 0; extra < InputState::kMaxTouches; ++extra) {
    input.pressContact(ContactId{ContactSource::Script, extra}, {30, 30});  // the last is refused
  }
  input.releaseContact(kFingerA, {12, 22});
  input.pressContact(kFingerA, {40, 40});  // lifted this frame: still no room
  // Starting a new frame retires the lifted finger and frees its place, which is why the next
  // press is accepted.
  frame();
  input.pressContact(kFingerB, {50, 50}, InputKind::Mouse);
  input.cancelContact(kFingerB);
  input.cancelEverything();  // heard once, not as each contact and key it lets go of

  EXPECT_EQ(
      mirror.heard,
      (std::vector<std::string>{
          "press 11 10,20", "move 11 11,21",    "down e",         "mouse 0 4,4",   "scroll 0 0,2",
          "stick 0 5,-10",  "stick 0 0,10",     "press 0 30,30",  "press 1 30,30", "press 2 30,30",
          "press 3 30,30",  "press 4 30,30",    "press 5 30,30",  "press 6 30,30", "press 7 30,30",
          "press 8 30,30",  "release 11 12,22", "press 22 50,50", "cancel 22 0,0", "let go"}));
  ASSERT_EQ(copy.touchCount(), input.touchCount());
  for (int i = 0; i < input.touchCount(); ++i) EXPECT_EQ(copy.getTouch(i), input.getTouch(i));
  // The copy heard only "let go" and no release of E, so this edge comes from its own
  // cancelEverything.
  EXPECT_TRUE(copy.getKeyUp(Key::E));
  EXPECT_EQ(copy.mousePosition(), input.mousePosition());
  EXPECT_EQ(copy.lastInputKind(), InputKind::Mouse);
}

TEST(KeyTest, EveryKeyHasADistinctNameThatLeadsBackToIt) {
  for (int i = 0; i < kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    // The round trip also proves the names distinct: if two keys shared one, the lookup could lead
    // back to only one of them.
    EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
  }
  EXPECT_EQ(keyFromName(""), std::nullopt);
}

TEST(ButtonBindingsTest, FireIsTheLeftCtrlKeyOnly) {
  const ButtonBindings bindings;
  const std::span<const Key> keys = bindings.keysOf("Fire1");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], Key::LeftCtrl);
  // Button names are matched with case, so "fire1" has no keys.
  EXPECT_TRUE(bindings.keysOf("fire1").empty());
}

TEST(ButtonBindingsTest, FullTableIsReportedAndKeepsExistingBindings) {
  LogCapture log;
  ButtonBindings bindings;
  // Counting starts at 1 because Fire1 already takes one entry, so these names fill the table
  // exactly.
  for (int i = 1; i < ButtonBindings::kMaxButtons; ++i) {
    EXPECT_TRUE(bindings.bind("Button" + std::to_string(i), Key::A));
  }
  EXPECT_FALSE(bindings.bind("OneTooMany", Key::B));
  // Starts at 1 for the same reason: LeftCtrl already takes one of Fire1's key places.
  for (int i = 1; i < ButtonBindings::kMaxKeysPerButton; ++i) {
    EXPECT_TRUE(bindings.bind("Fire1", static_cast<Key>(i)));
  }
  EXPECT_TRUE(bindings.bind("Fire1", Key::LeftCtrl));  // already there: nothing to add
  EXPECT_FALSE(bindings.bind("Fire1", Key::Z));
  // One report for the button that did not fit and one for the key that did not. Binding LeftCtrl
  // again succeeds even with a full list and reports nothing.
  EXPECT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(bindings.keysOf("OneTooMany").empty());
  EXPECT_EQ(bindings.keysOf("Fire1").size(), std::size_t{ButtonBindings::kMaxKeysPerButton});
}

// A prompt names the gesture of the device used last, so every source must say what it is and
// nothing that is not the player's doing (a contact's own moves, a mouse report that did not
// move it) may change it.
TEST(InputKindTest, LastInputKindFollowsTheLatestDeviceThePlayerUsed) {
  InputState input{{800, 600}};
  constexpr ContactId kMouseButton{ContactSource::Mouse, 0};
  struct Step {
    const char* what;
    std::function<void()> act;
    InputKind expected;
  };
  // The steps share one state and build on each other, so their order matters. The mouse report at
  // (5, 5), for instance, counts as no movement only because an earlier step put the mouse there.
  const std::vector<Step> steps = {
      {"nothing yet", [] {}, InputKind::Touch},
      {"a key", [&] { input.pressKey(Key::Return); }, InputKind::Keyboard},
      {"the mouse moves",
       [&] {
         input.setMousePosition({5, 5});
       },
       InputKind::Mouse},
      {"a finger lands",
       [&] {
         input.pressContact(kFingerA, {1, 1});
       },
       InputKind::Touch},
      {"a mouse report where it is",
       [&] {
         input.setMousePosition({5, 5});
       },
       InputKind::Touch},
      {"the wheel",
       [&] {
         input.addMouseScroll({0, 1});
       },
       InputKind::Mouse},
      {"the finger moves",
       [&] {
         // The finger landed earlier, so its move leaves the wheel's Mouse as the last kind.
         input.moveContact(kFingerA, {2, 2});
       },
       InputKind::Mouse},
      {"a key released", [&] { input.releaseKey(Key::Return); }, InputKind::Mouse},
      {"a finger",
       [&] {
         input.pressContact(kFingerB, {3, 3});
       },
       InputKind::Touch},
      {"a mouse button",
       [&] {
         // The kind is passed explicitly, as the finger presses above that leave it out count as
         // Touch.
         input.pressContact(kMouseButton, {5, 5}, InputKind::Mouse);
       },
       InputKind::Mouse},
  };
  for (const Step& step : steps) {
    input.beginFrame();
    step.act();
    EXPECT_EQ(input.lastInputKind(), step.expected) << step.what;
  }
  // The three contacts are still down in the order they landed, so index 2 is the mouse button.
  // Each touch keeps the kind it was pressed with, whatever device is used later.
  EXPECT_EQ(input.getTouch(2).kind, InputKind::Mouse);
  EXPECT_EQ(input.getTouch(1).kind, InputKind::Touch);
}

TEST(InputKindTest, NamesReadBack) {
  for (const InputKind kind :
       {InputKind::Touch, InputKind::Mouse, InputKind::Keyboard, InputKind::Gamepad}) {
    EXPECT_EQ(inputKindFromName(inputKindName(kind)), kind);
  }
  // An unknown name gives no value instead of falling back to some kind.
  EXPECT_EQ(inputKindFromName("pen"), std::nullopt);
}

}  // namespace
}  // namespace kv::test
