/*
 * Holds the table of step kinds and answers from it: the form for a name, the list of names and
 * the usage text. The script reader looks up a line's first word here, then calls the row's
 * `setUp` if it has one, else its `read`. Each row must have one of the two, because `read` is
 * called without a check for null.
 */
#include "app/drive/Steps.h"

#include "app/drive/CheckSteps.h"
#include "app/drive/Conditions.h"
#include "app/drive/InputSteps.h"
#include "app/drive/InventorySteps.h"
#include "app/drive/RecordSteps.h"
#include "app/drive/ReplaySteps.h"
#include "app/drive/RunSteps.h"

namespace kv::app::drive {
namespace {

// A new step is one line here and a reader next to its class; the script reader, the usage text
// and the documentation's list follow this table.
constexpr StepForm kForms[] = {
    {"wait", "SECONDS", readWait},
    {"wait-until", "CONDITION [timeout SECONDS]", readWaitUntil},
    {"expect", "CONDITION", readExpect},
    {"tap", "NAME", readTap},
    {"click", "NAME", readClick},
    {"touch", "DOWN|MOVE|UP FINGER X Y", readTouch},
    {"key", "NAME", readKey},
    {"stick", "X Y", readStick},
    {"focus-loss", "", readFocusLoss},
    {"autopilot", "on|off", readAutopilot},
    {"screenshot", "FILE", readScreenshot, true},
    {"give", "ITEM N", readGive},
    {"set-record", "KEY int|float|bool|text VALUE", readSetRecord},
    {.name = "at", .arguments = "FRAME EVENT ...", .read = readAtFrame, .frameLocked = true},
    {.name = "seed", .arguments = "N", .setUp = readSeed},
    {.name = "screen", .arguments = "WIDTH HEIGHT", .setUp = readScreen},
    {.name = "start-scene", .arguments = "NAME", .setUp = readStartScene},
    {.name = "start-sector", .arguments = "N", .setUp = readStartSector},
};

}  // namespace

// A step without arguments, such as focus-loss, gives its bare name with no space after it.
std::string StepForm::usage() const {
  return arguments.empty() ? std::string(name) : std::string(name) + " " + std::string(arguments);
}

// Compares whole names, case included, so "wait" does not find "wait-until". The pointer leads
// into the constant table and stays valid as long as the program runs.
const StepForm* findStepForm(std::string_view name) {
  for (const StepForm& form : kForms) {
    if (form.name == name) return &form;
  }
  return nullptr;
}

std::string stepNames() {
  std::string names;
  for (const StepForm& form : kForms) {
    names += names.empty() ? "" : ", ";
    names += form.name;
  }
  return names;
}

std::string stepForms() {
  std::string forms;
  for (const StepForm& form : kForms) forms += form.usage() + "\n";
  return forms + "CONDITION is one of:\n" + conditionForms() + "EVENT is one of:\n" +
         atEventForms();
}

}  // namespace kv::app::drive
