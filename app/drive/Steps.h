#pragma once

#include <string>
#include <string_view>

#include "app/drive/Script.h"
#include "app/drive/Step.h"
#include "app/drive/StepArguments.h"

namespace kv::app::drive {

// One kind of step of the script language: its name, how its words read, and what it needs.
struct StepForm {
  std::string_view name;
  std::string_view arguments;  // as the usage shows them: "SECONDS"
  StepPtr (*read)(StepArguments&) = nullptr;
  bool draws = false;  // the frames must be drawn (a screenshot), also in a headless run
  // A line that sets the run up rather than acting in it (the seed): it fills in the settings
  // when the script is read, and `read` is null.
  void (*setUp)(StepArguments&, ScriptSettings&) = nullptr;
  // The step names the frame it acts on: the script runs frame for frame on the virtual clock.
  bool frameLocked = false;

  // "wait SECONDS"
  std::string usage() const;
};

// The kind of step called `name`; null when there is none.
const StepForm* findStepForm(std::string_view name);

// The steps' names, separated by commas, for a message.
std::string stepNames();
// Every form of step, one a line ("wait SECONDS"), then the conditions that expect and
// wait-until take, for the usage text.
std::string stepForms();

}  // namespace kv::app::drive
