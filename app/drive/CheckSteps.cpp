/*
 * Reads and runs the script steps that watch the game without touching it: one lets time pass, one
 * polls a condition against a deadline and one checks a condition once. The readers turn words
 * into steps while the script is read; the driver then calls advance() before each frame until the
 * outcome is no longer running. Deadlines therefore start at the first advance(), not when the
 * step is built.
 */
#include "app/drive/CheckSteps.h"

#include <string>

#include "app/drive/Conditions.h"
#include "app/drive/ScriptTokens.h"
#include "engine/core/Time.h"

namespace kv::app::drive {
namespace {

constexpr double kDefaultTimeout = 10.0;
// The game's clock adds up frame times: a wait counts as over within this of its end.
constexpr double kClockSlack = 1e-6;
// Longer than any script needs; keeps a mistyped number from hanging a run for days.
constexpr double kLongestWait = 3600.0;

class WaitStep final : public Step {
 public:
  explicit WaitStep(double seconds) : seconds_(seconds) {}

  StepOutcome advance(DriveContext&) override {
    // A negative `end_` means the step has not had its turn yet. With SECONDS 0 the end is now, so
    // the step holds on its first call without a frame passing.
    if (end_ < 0.0) end_ = Time::unscaledTime() + seconds_;
    return Time::unscaledTime() + kClockSlack >= end_ ? StepOutcome::held()
                                                      : StepOutcome::running();
  }

 private:
  double seconds_;
  double end_ = -1.0;
};

class WaitUntilStep final : public Step {
 public:
  WaitUntilStep(ConditionPtr condition, double timeout)
      : condition_(std::move(condition)), timeout_(timeout) {}

  StepOutcome advance(DriveContext& context) override {
    if (end_ < 0.0) end_ = Time::unscaledTime() + timeout_;
    // The condition is asked before the clock, so one that comes true on the very last check still
    // holds, and a timeout of 0 gives exactly one check.
    const std::optional<std::string> unmet = condition_->unmet(context);
    if (!unmet) return StepOutcome::held();
    if (Time::unscaledTime() + kClockSlack >= end_) {
      return StepOutcome::failed("after " + numberText(timeout_) + " s, " + *unmet);
    }
    return StepOutcome::running();
  }

 private:
  ConditionPtr condition_;
  double timeout_;
  double end_ = -1.0;
};

class ExpectStep final : public Step {
 public:
  explicit ExpectStep(ConditionPtr condition) : condition_(std::move(condition)) {}

  StepOutcome advance(DriveContext& context) override {
    // A condition tied to a frame is checked on that frame alone: earlier calls wait, and a later
    // one fails, since the moment has gone.
    if (const std::optional<std::uint64_t> due = condition_->dueFrame()) {
      const std::uint64_t now = Time::frameCount();
      if (now < *due) return StepOutcome::running();
      if (now > *due) {
        return StepOutcome::failed("the game is at frame " + std::to_string(now) + " already");
      }
    }
    std::optional<std::string> unmet = condition_->unmet(context);
    return unmet ? StepOutcome::failed(std::move(*unmet)) : StepOutcome::held();
  }

  // True only for a condition due at frame 0; an empty due frame never equals 0. The driver lets
  // such a step run ahead of the first frame.
  bool dueBeforeFirstFrame() const override { return condition_->dueFrame() == 0u; }

 private:
  ConditionPtr condition_;
};

}  // namespace

StepPtr readWait(StepArguments& words) {
  return std::make_unique<WaitStep>(words.numberIn("SECONDS", 0.0, kLongestWait));
}

StepPtr readWaitUntil(StepArguments& words) {
  const std::string anyCondition = words.usage();
  // readCondition changes the usage only when it knows the kind, so an unchanged usage means there
  // is no form to add the timeout to.
  ConditionPtr condition = readCondition(words);
  // Once the condition is known the usage shows its words, and the timeout after them.
  if (words.usage() != anyCondition) words.setUsage(words.usage() + " [timeout SECONDS]");
  const double timeout =
      words.take("timeout") ? words.numberIn("timeout", 0.0, kLongestWait) : kDefaultTimeout;
  if (!condition) return nullptr;
  return std::make_unique<WaitUntilStep>(std::move(condition), timeout);
}

StepPtr readExpect(StepArguments& words) {
  ConditionPtr condition = readCondition(words);
  if (!condition) return nullptr;
  return std::make_unique<ExpectStep>(std::move(condition));
}

}  // namespace kv::app::drive
