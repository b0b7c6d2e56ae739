#pragma once

#include <optional>
#include <string>
#include <variant>

#include "app/drive/Step.h"
#include "app/drive/StepArguments.h"

namespace kv::app::drive {

// A value for the secure settings store, of the type a script names.
using RecordValue = std::variant<int, float, bool, std::string>;

struct RecordSetting {
  std::string key;
  RecordValue value;
};

// set-record KEY int|float|bool|text VALUE: stores VALUE under KEY in the secure settings store,
// sealed as the game seals its records, so that a script can start from a player's progress (an
// almost met mission, a prize already won); fails when the store cannot save it.
StepPtr readSetRecord(StepArguments& words);

// The KEY TYPE VALUE words of set-record (a replay's `at FRAME set-record` reads the same).
RecordSetting readRecordSetting(StepArguments& words);
// Stores the setting; a reason when the store did not save it.
std::optional<std::string> storeRecord(const RecordSetting& setting);
// KEY TYPE VALUE as a script writes them, reading back as exactly this setting.
std::string recordSettingText(const RecordSetting& setting);

}  // namespace kv::app::drive
