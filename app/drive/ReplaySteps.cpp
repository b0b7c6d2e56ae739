/*
 * Plays back recorded sessions, one script line to one event at one frame. readAtFrame looks the
 * event's name up in kEvents, whose reader turns the remaining words into a FrameEvent, and wraps
 * that in a step that waits for its frame. When the frame comes, the event acts on the engine's
 * scripted input, its world or its screen, or on the inventory or the settings store. The
 * remaining readers fill ScriptSettings with what the run starts from, and let each setting be
 * given once.
 */
#include "app/drive/ReplaySteps.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/drive/InputSteps.h"
#include "app/drive/InventorySteps.h"
#include "app/drive/RecordSteps.h"
#include "app/drive/ScriptTokens.h"
#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Key.h"

namespace kv::app::drive {
namespace {

// The highest finger number a script may use, as fingers count from 0.
constexpr int kLastFinger = ScriptedInput::kMaxFingers - 1;
// Larger than any screen, small enough that a mistyped size fails when the script is read.
constexpr int kLargestScreen = 16384;

// One input event of a recorded frame.
class FrameEvent {
 public:
  // Events are owned and deleted through FrameEventPtr, so the destructor has to be virtual.
  virtual ~FrameEvent() = default;
  // What went wrong, when the game refused the event.
  virtual std::optional<std::string> happen(Engine& engine) = 0;
};

using FrameEventPtr = std::unique_ptr<FrameEvent>;

enum class ContactChange { Press, Move, Lift };

// Presses and moves both go through touch, so the two differ just in whether the finger is already
// down; madeBy_ plays no part in a lift.
class ContactEvent final : public FrameEvent {
 public:
  ContactEvent(ContactChange change, int finger, Vec2 position, InputKind madeBy)
      : change_(change), finger_(finger), position_(position), madeBy_(madeBy) {}

  std::optional<std::string> happen(Engine& engine) override {
    ScriptedInput& input = engine.input().scripted();
    if (change_ == ContactChange::Lift) {
      input.lift(finger_, position_);
    } else {
      // The scripted input presses a finger that is not down and moves one that is: what the
      // recording saw the contact do.
      input.touch(finger_, position_, madeBy_);
    }
    return std::nullopt;
  }

 private:
  ContactChange change_;
  int finger_;
  Vec2 position_;
  InputKind madeBy_;
};

class CancelEvent final : public FrameEvent {
 public:
  explicit CancelEvent(std::optional<int> finger) : finger_(finger) {}

  std::optional<std::string> happen(Engine& engine) override {
    ScriptedInput& input = engine.input().scripted();
    // Finger 0 is a valid contact, and it still takes this branch: the test asks whether a finger
    // was given, not whether its number is nonzero.
    if (finger_) {
      input.cancel(*finger_);
    } else {
      input.cancelEverything();
    }
    return std::nullopt;
  }

 private:
  std::optional<int> finger_;  // none: every contact and key
};

class KeyEvent final : public FrameEvent {
 public:
  KeyEvent(Key key, bool down) : key_(key), down_(down) {}

  std::optional<std::string> happen(Engine& engine) override {
    ScriptedInput& input = engine.input().scripted();
    if (down_) {
      input.pressKey(key_);
    } else {
      input.releaseKey(key_);
    }
    return std::nullopt;
  }

 private:
  Key key_;
  bool down_;
};

// Where the pointer or the stick goes, or how far the wheel turns.
enum class PointChange { Pointer, Wheel, Stick };

class PointEvent final : public FrameEvent {
 public:
  PointEvent(PointChange change, Vec2 value) : change_(change), value_(value) {}

  std::optional<std::string> happen(Engine& engine) override {
    ScriptedInput& input = engine.input().scripted();
    switch (change_) {
      case PointChange::Pointer:
        input.moveMouse(value_);
        break;
      case PointChange::Wheel:
        input.scrollMouse(value_);
        break;
      case PointChange::Stick:
        input.moveStick(value_);
        break;
    }
    return std::nullopt;
  }

 private:
  PointChange change_;
  Vec2 value_;  // the pointer's position, the wheel's notches or where the stick points
};

// Sets the kind of the last input directly on the input state, without making any input of that
// kind.
class LastInputEvent final : public FrameEvent {
 public:
  explicit LastInputEvent(InputKind kind) : kind_(kind) {}
  std::optional<std::string> happen(Engine& engine) override {
    engine.input().state().setLastInputKind(kind_);
    return std::nullopt;
  }

 private:
  InputKind kind_;
};

// Tells the world's behaviours of the focus change and leaves contacts and keys alone; letting
// those go is the separate let-go event.
class FocusEvent final : public FrameEvent {
 public:
  explicit FocusEvent(bool focused) : focused_(focused) {}
  std::optional<std::string> happen(Engine& engine) override {
    engine.world().dispatchApplicationFocus(focused_);
    return std::nullopt;
  }

 private:
  bool focused_;
};

class ScreenEvent final : public FrameEvent {
 public:
  explicit ScreenEvent(glm::ivec2 size) : size_(size) {}

  std::optional<std::string> happen(Engine& engine) override {
    // The render backend and the input each take the size, so a change of size has to reach both.
    engine.render().backend().resize(size_.x, size_.y);
    engine.input().setScreenSize(size_);
    return std::nullopt;
  }

 private:
  glm::ivec2 size_;
};

// A grant from outside play, as the `give` step makes: recorded with the input, since the
// session depends on it as much.
class GiveEvent final : public FrameEvent {
 public:
  GiveEvent(std::string item, std::int64_t amount) : item_(std::move(item)), amount_(amount) {}

  // Shares giveToPlayer with the give step, so a replayed credit can be refused for the same
  // reasons, and the refusal fails the replay's step.
  std::optional<std::string> happen(Engine&) override { return giveToPlayer(item_, amount_); }

 private:
  std::string item_;
  std::int64_t amount_;
};

// A record stored from outside play, as the `set-record` step stores it.
class SetRecordEvent final : public FrameEvent {
 public:
  explicit SetRecordEvent(RecordSetting setting) : setting_(std::move(setting)) {}

  std::optional<std::string> happen(Engine&) override { return storeRecord(setting_); }

 private:
  RecordSetting setting_;
};

// Holds one event until its frame. With frame 120, a call at frame 118 keeps waiting, one at 120
// plays the event, and one at 121 fails. Lines therefore have to stand in the order of their
// frames: a line for 50 after a line for 60 is reached too late. Several lines may share a frame.
class AtFrameStep final : public Step {
 public:
  AtFrameStep(std::uint64_t frame, FrameEventPtr event) : frame_(frame), event_(std::move(event)) {}

  StepOutcome advance(DriveContext& context) override {
    const std::uint64_t now = Time::frameCount();
    if (now < frame_) return StepOutcome::running();
    // Playing the event late would let the session drift from the recording, so a missed frame is
    // an error.
    if (now > frame_) {
      return StepOutcome::failed("the game is at frame " + std::to_string(now) + " already");
    }
    // Reached only when the counter equals frame_, so the waiting calls leave the game untouched.
    if (std::optional<std::string> refused = event_->happen(context.engine)) {
      return StepOutcome::failed(std::move(*refused));
    }
    return StepOutcome::held();
  }

  // Only an event for frame 0 has to be played before the first frame runs.
  bool dueBeforeFirstFrame() const override { return frame_ == 0; }

 private:
  std::uint64_t frame_;
  FrameEventPtr event_;
};

Vec2 readPosition(StepArguments& words) {
  const float x = words.exactFloat("X");
  const float y = words.exactFloat("Y");
  return {x, y};
}

glm::ivec2 readSize(StepArguments& words) {
  const int width = words.wholeNumberIn("WIDTH", 1, kLargestScreen);
  const int height = words.wholeNumberIn("HEIGHT", 1, kLargestScreen);
  return {width, height};
}

std::optional<Key> readKeyName(StepArguments& words) {
  const std::string name = words.text("NAME");
  // Without a name there is nothing to look up, and going on would report an unknown key instead
  // of the missing word.
  if (words.failed()) return std::nullopt;
  const std::optional<Key> key = keyFromScriptName(name);
  if (!key) words.fail("the game knows no key " + quotedText(name));
  return key;
}

FrameEventPtr readContact(StepArguments& words, ContactChange change) {
  const int finger = words.wholeNumberIn("FINGER", 0, kLastFinger);
  const Vec2 position = readPosition(words);
  // Only a press says what made the contact: a finger, unless it was a mouse button.
  const bool mouse = change == ContactChange::Press && words.take("mouse");
  return std::make_unique<ContactEvent>(change, finger, position,
                                        mouse ? InputKind::Mouse : InputKind::Touch);
}

// One row of the event table. read is a plain function pointer, so the lambdas in the rows cannot
// capture anything.
struct EventForm {
  std::string_view name;
  std::string_view arguments;
  FrameEventPtr (*read)(StepArguments&);
};

// The single list of events: parsing, the usage of each event, the error for an unknown name and
// atEventForms all go through it. A new event needs one row here, with a name no other row has,
// since the first match is taken.
constexpr EventForm kEvents[] = {
    {"press", "FINGER X Y [mouse]",
     [](StepArguments& w) { return readContact(w, ContactChange::Press); }},
    {"move", "FINGER X Y", [](StepArguments& w) { return readContact(w, ContactChange::Move); }},
    {"lift", "FINGER X Y", [](StepArguments& w) { return readContact(w, ContactChange::Lift); }},
    {"cancel", "FINGER",
     [](StepArguments& w) -> FrameEventPtr {
       return std::make_unique<CancelEvent>(w.wholeNumberIn("FINGER", 0, kLastFinger));
     }},
    {"let-go", "",
     [](StepArguments&) -> FrameEventPtr { return std::make_unique<CancelEvent>(std::nullopt); }},
    {"key-down", "NAME",
     [](StepArguments& w) -> FrameEventPtr {
       const std::optional<Key> key = readKeyName(w);
       // Null goes with a failure that readKeyName has already left in words, so readAtFrame can
       // drop the event without a message of its own.
       return key ? std::make_unique<KeyEvent>(*key, true) : nullptr;
     }},
    {"key-up", "NAME",
     [](StepArguments& w) -> FrameEventPtr {
       const std::optional<Key> key = readKeyName(w);
       return key ? std::make_unique<KeyEvent>(*key, false) : nullptr;
     }},
    {"mouse", "X Y",
     [](StepArguments& w) -> FrameEventPtr {
       return std::make_unique<PointEvent>(PointChange::Pointer, readPosition(w));
     }},
    {"scroll", "X Y",
     [](StepArguments& w) -> FrameEventPtr {
       return std::make_unique<PointEvent>(PointChange::Wheel, readPosition(w));
     }},
    {"stick", "X Y",
     [](StepArguments& w) -> FrameEventPtr {
       return std::make_unique<PointEvent>(PointChange::Stick, readPosition(w));
     }},
    {"last-input", "touch|mouse|keyboard|gamepad",
     [](StepArguments& w) -> FrameEventPtr {
       const std::string kind = w.keyword("the kind", {"touch", "mouse", "keyboard", "gamepad"});
       // Has to come before the dereference below, which relies on the word being one of the four.
       // Each word in that list must be a name inputKindFromName knows.
       if (w.failed()) return nullptr;
       return std::make_unique<LastInputEvent>(*inputKindFromName(kind));
     }},
    {"focus", "lost|gained",
     [](StepArguments& w) -> FrameEventPtr {
       return std::make_unique<FocusEvent>(w.keyword("the focus", {"lost", "gained"}) == "gained");
     }},
    {"give", "ITEM N",
     [](StepArguments& w) -> FrameEventPtr {
       // Read into a local first, because the order in which function arguments are evaluated is
       // not fixed and ITEM comes before N in the script.
       std::string item = w.text("ITEM");
       const int amount = w.wholeNumberIn("N", 0, std::numeric_limits<int>::max());
       return std::make_unique<GiveEvent>(std::move(item), amount);
     }},
    {"set-record", "KEY int|float|bool|text VALUE",
     [](StepArguments& w) -> FrameEventPtr {
       return std::make_unique<SetRecordEvent>(readRecordSetting(w));
     }},
    {"screen", "WIDTH HEIGHT",
     [](StepArguments& w) -> FrameEventPtr { return std::make_unique<ScreenEvent>(readSize(w)); }},
};

// Marks the words as failed but does not stop the caller, which reads on and then finds failed()
// set before it would store anything. The first value stays.
void setOnce(StepArguments& words, bool alreadySet) {
  if (alreadySet) words.fail(std::string(words.step()) + " is given twice");
}

}  // namespace

// Works in two stages: FRAME and EVENT are common to every line, and the rest belongs to the
// reader of the event found. The result is null whenever the line could not be read.
StepPtr readAtFrame(StepArguments& words) {
  const std::uint64_t frame = words.count("FRAME");
  const std::string name = words.text("EVENT");
  if (words.failed()) return nullptr;
  for (const EventForm& form : kEvents) {
    if (form.name != name) continue;
    // Narrows the usage to the event found before its arguments are read, so that an error there
    // shows the right form, such as at FRAME mouse X Y. An event without arguments gets no
    // trailing space.
    words.setUsage("at FRAME " + std::string(form.name) +
                   (form.arguments.empty() ? "" : " " + std::string(form.arguments)));
    FrameEventPtr event = form.read(words);
    if (words.failed() || !event) return nullptr;
    return std::make_unique<AtFrameStep>(frame, std::move(event));
  }
  // Reached only when no row matched; the message lists the names in table order.
  std::string names;
  for (const EventForm& form : kEvents) {
    names += names.empty() ? "" : ", ";
    names += form.name;
  }
  words.fail("no event " + quotedText(name) + " (events: " + names + ")");
  return nullptr;
}

std::string atEventForms() {
  std::string forms;
  for (const EventForm& form : kEvents) {
    forms += "  " + std::string(form.name);
    // Each line is indented by two spaces and ends with a newline, the last one too.
    forms += form.arguments.empty() ? "\n" : " " + std::string(form.arguments) + "\n";
  }
  return forms;
}

void readSeed(StepArguments& words, ScriptSettings& settings) {
  setOnce(words, settings.seed.has_value());
  const std::uint64_t seed = words.count("N");
  // Stored only after a clean read, so a bad line leaves the settings as they were.
  if (!words.failed()) settings.seed = seed;
}

void readScreen(StepArguments& words, ScriptSettings& settings) {
  setOnce(words, settings.screen.has_value());
  const glm::ivec2 size = readSize(words);
  if (!words.failed()) settings.screen = size;
}

void readStartSector(StepArguments& words, ScriptSettings& settings) {
  setOnce(words, settings.startSector.has_value());
  // Sectors count from 1, so 0 is refused while the script is read.
  const int sector = words.wholeNumberIn("N", 1, std::numeric_limits<int>::max());
  if (!words.failed()) settings.startSector = sector;
}

void readStartScene(StepArguments& words, ScriptSettings& settings) {
  setOnce(words, settings.startScene.has_value());
  std::string scene = words.text("NAME");
  if (!words.failed()) settings.startScene = std::move(scene);
}

}  // namespace kv::app::drive
