#include "app/drive/InputSteps.h"

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <variant>

#include "app/drive/SceneLookup.h"
#include "app/drive/ScriptTokens.h"
#include "app/drive/TapPoint.h"
#include "engine/Engine.h"
#include "engine/input/Key.h"

namespace kv::app::drive {
namespace {

// Taps use the last finger, out of the way of the autopilot's and of those a script moves.
constexpr int kTapFinger = ScriptedInput::kMaxFingers - 1;

bool fingerDown(DriveContext& context, int finger) {
  return context.engine.input().state().hasContact(ContactId{ContactSource::Script, finger});
}

// A step made of input events, one before each of its frames.
class InputSequence : public Step {
 public:
  StepOutcome advance(DriveContext& context) final {
    if (frame_ == frames()) return StepOutcome::held();
    if (std::optional<std::string> failure = act(context, frame_++)) {
      return StepOutcome::failed(std::move(*failure));
    }
    return StepOutcome::running();
  }

 private:
  virtual int frames() const = 0;
  // The input before the step's `frame`; a reason when the step cannot go on.
  virtual std::optional<std::string> act(DriveContext& context, int frame) = 0;

  int frame_ = 0;
};

// A tap of a finger, or a click of the mouse's left button (kind Mouse): both press and lift
// again on the next frame; the game tells them apart by the contact's kind.
class TapStep final : public InputSequence {
 public:
  TapStep(std::string name, InputKind kind) : name_(std::move(name)), kind_(kind) {}

 private:
  int frames() const override { return 2; }

  std::optional<std::string> act(DriveContext& context, int frame) override {
    ScriptedInput& input = context.engine.input().scripted();
    if (frame == 1) {
      input.lift(kTapFinger);
      return std::nullopt;
    }
    const World& world = context.engine.world();
    const SceneObject* object = findActiveObject(world, name_);
    if (!object) return whyNotActive(world, name_);
    std::variant<Vec2, std::string> point = tapPoint(context.engine, *object);
    if (std::string* why = std::get_if<std::string>(&point)) return std::move(*why);
    input.touch(kTapFinger, std::get<Vec2>(point), kind_);
    return std::nullopt;
  }

  std::string name_;
  InputKind kind_;
};

enum class FingerMove { Down, Move, Up };

class TouchStep final : public InputSequence {
 public:
  TouchStep(FingerMove move, int finger, Vec2 fraction)
      : move_(move), finger_(finger), fraction_(fraction) {}

 private:
  int frames() const override { return 1; }

  std::optional<std::string> act(DriveContext& context, int) override {
    const bool down = fingerDown(context, finger_);
    if (move_ == FingerMove::Down && down) {
      return "finger " + std::to_string(finger_) + " is down already";
    }
    if (move_ != FingerMove::Down && !down) {
      return "finger " + std::to_string(finger_) + " is not down";
    }
    const Vec2 screen(context.engine.input().state().screenSize());
    ScriptedInput& input = context.engine.input().scripted();
    input.touch(finger_, fraction_ * screen);
    if (move_ == FingerMove::Up) input.lift(finger_);
    return std::nullopt;
  }

  FingerMove move_;
  int finger_;
  Vec2 fraction_;
};

class KeyStep final : public InputSequence {
 public:
  explicit KeyStep(Key key) : key_(key) {}

 private:
  int frames() const override { return 2; }

  std::optional<std::string> act(DriveContext& context, int frame) override {
    ScriptedInput& input = context.engine.input().scripted();
    if (frame == 0) {
      input.pressKey(key_);
    } else {
      input.releaseKey(key_);
    }
    return std::nullopt;
  }

  Key key_;
};

class StickStep final : public InputSequence {
 public:
  explicit StickStep(Vec2 stick) : stick_(stick) {}

 private:
  int frames() const override { return 1; }

  std::optional<std::string> act(DriveContext& context, int) override {
    context.engine.input().scripted().moveStick(stick_);
    return std::nullopt;
  }

  Vec2 stick_;
};

// What the desktop does when the window loses or gets the focus: the input lets go of every
// touch and key, and the game's behaviours hear of it.
void changeFocus(Engine& engine, bool focused) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  engine.world().dispatchApplicationFocus(focused);
  engine.input().handle(event);
}

class FocusLossStep final : public InputSequence {
 private:
  int frames() const override { return 2; }

  std::optional<std::string> act(DriveContext& context, int frame) override {
    changeFocus(context.engine, frame == 1);
    return std::nullopt;
  }
};

}  // namespace

std::optional<Key> keyFromScriptName(std::string name) {
  // SDL names keys with capitals and spaces ("Left Shift"); the engine with lower case.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return keyFromName(name);
}

StepPtr readTap(StepArguments& words) {
  return std::make_unique<TapStep>(words.text("NAME"), InputKind::Touch);
}

StepPtr readClick(StepArguments& words) {
  return std::make_unique<TapStep>(words.text("NAME"), InputKind::Mouse);
}

StepPtr readTouch(StepArguments& words) {
  const std::string phase = words.keyword("the touch", {"DOWN", "MOVE", "UP"});
  const int finger = words.wholeNumberIn("FINGER", 0, ScriptedInput::kMaxFingers - 1);
  const auto x = static_cast<float>(words.numberIn("X", 0.0, 1.0));
  const auto y = static_cast<float>(words.numberIn("Y", 0.0, 1.0));
  const FingerMove move = phase == "DOWN"   ? FingerMove::Down
                          : phase == "MOVE" ? FingerMove::Move
                                            : FingerMove::Up;
  return std::make_unique<TouchStep>(move, finger, Vec2(x, y));
}

StepPtr readKey(StepArguments& words) {
  const std::string name = words.text("NAME");
  if (words.failed()) return nullptr;
  const std::optional<Key> key = keyFromScriptName(name);
  if (!key) {
    words.fail("the game knows no key " + quotedText(name));
    return nullptr;
  }
  return std::make_unique<KeyStep>(*key);
}

StepPtr readStick(StepArguments& words) {
  const auto x = static_cast<float>(words.numberIn("X", -1.0, 1.0));
  const auto y = static_cast<float>(words.numberIn("Y", -1.0, 1.0));
  return std::make_unique<StickStep>(Vec2(x, y));
}

StepPtr readFocusLoss(StepArguments&) {
  return std::make_unique<FocusLossStep>();
}

}  // namespace kv::app::drive
