#include "app/drive/RunSteps.h"

#include <string>

#include "app/autopilot/Autopilot.h"
#include "engine/Engine.h"

namespace kv::app::drive {
namespace {

class AutopilotStep final : public Step {
 public:
  explicit AutopilotStep(bool flying) : flying_(flying) {}

  StepOutcome advance(DriveContext& context) override {
    context.pilot.setFlying(flying_);
    return StepOutcome::held();
  }

 private:
  bool flying_;
};

class ScreenshotStep final : public Step {
 public:
  explicit ScreenshotStep(std::string file) : file_(std::move(file)) {}

  StepOutcome advance(DriveContext& context) override {
    // What the steps so far did (a scene they loaded, a tap's effects) shows from the next frame
    // drawn: loads happen after the drawing of a frame.
    if (!drawn_) {
      drawn_ = true;
      return StepOutcome::running();
    }
    if (!context.engine.render().screenshot(file_)) {
      return StepOutcome::failed("the screenshot could not be written to " + file_);
    }
    return StepOutcome::held();
  }

 private:
  std::string file_;
  bool drawn_ = false;
};

}  // namespace

StepPtr readAutopilot(StepArguments& words) {
  return std::make_unique<AutopilotStep>(words.keyword("the autopilot", {"on", "off"}) == "on");
}

StepPtr readScreenshot(StepArguments& words) {
  return std::make_unique<ScreenshotStep>(words.text("FILE"));
}

}  // namespace kv::app::drive
