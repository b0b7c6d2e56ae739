#include "app/drive/Driver.h"

#include <string>

namespace kv::app::drive {

Driver::Driver(Script script, std::ostream& transcript)
    : script_(std::move(script)), transcript_(transcript) {}

bool Driver::beforeFrame(DriveContext& context) {
  // The first step waits for the first frame, so that the start scene has woken up, been laid
  // out and been seen by its cameras, as it has when a player first sees it. Only what a
  // recording saw before that frame goes first.
  const bool firstFrame = !started_;
  started_ = true;
  while (!over()) {
    Step& step = *script_.steps[next_].step;
    if (firstFrame && !step.dueBeforeFirstFrame()) return true;
    const StepOutcome outcome = step.advance(context);
    if (outcome.state() == StepOutcome::State::Running) return true;
    report(outcome.state() == StepOutcome::State::Held, outcome.why());
  }
  return false;
}

void Driver::stopped(std::string_view why) {
  if (!over()) report(false, why);
}

void Driver::report(bool held, std::string_view why) {
  const Script::Line& line = script_.steps[next_];
  const std::string number = std::to_string(next_ + 1);
  if (held) {
    transcript_ << "ok " << number << " " << line.text << std::endl;
    ++next_;
    return;
  }
  transcript_ << "not ok " << number << " " << line.text << ": " << why << std::endl;
  failed_ = true;
}

}  // namespace kv::app::drive
