/*
 * Reads, stores and writes out typed values for the secure settings store. The type word of a
 * script picks the alternative that the variant in RecordSetting holds, and that alternative later
 * picks both the setter in storeRecord and the type word in recordSettingText. A value type
 * therefore has to be handled in all three functions.
 */
#include "app/drive/RecordSteps.h"

#include <limits>
#include <string>
#include <type_traits>

#include "app/drive/ScriptTokens.h"
#include "app/replay/ReplayRecorder.h"
#include "engine/storage/SecureSettings.h"

namespace kv::app::drive {
namespace {

class SetRecordStep final : public Step {
 public:
  explicit SetRecordStep(RecordSetting setting) : setting_(std::move(setting)) {}

  // Stores first and records after, so a setting that the store did not save never reaches the
  // recording.
  StepOutcome advance(DriveContext& context) override {
    if (std::optional<std::string> refused = storeRecord(setting_)) {
      return StepOutcome::failed(std::move(*refused));
    }
    // Not input, so the replay would not have it otherwise.
    if (context.recorder) context.recorder->recordStored(setting_);
    return StepOutcome::held();
  }

 private:
  RecordSetting setting_;
};

}  // namespace

RecordSetting readRecordSetting(StepArguments& words) {
  RecordSetting setting{words.text("KEY"), {}};
  const std::string type = words.keyword("TYPE", {"int", "float", "bool", "text"});
  if (type == "int") {
    setting.value = words.wholeNumberIn("VALUE", std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max());
  } else if (type == "float") {
    setting.value = words.exactFloat("VALUE");
  } else if (type == "bool") {
    // The comparison makes this a bool; assigning the word itself would make the setting a text.
    setting.value = words.keyword("VALUE", {"true", "false"}) == "true";
  } else {
    setting.value = words.text("VALUE");
  }
  return setting;
}

StepPtr readSetRecord(StepArguments& words) {
  return std::make_unique<SetRecordStep>(readRecordSetting(words));
}

std::optional<std::string> storeRecord(const RecordSetting& setting) {
  const bool saved = std::visit(
      [&setting](const auto& value) {
        using V = std::decay_t<decltype(value)>;
        // The branches are chosen at compile time by the exact type held. A new alternative
        // without a branch would return void here, which std::visit rejects when compiling.
        if constexpr (std::is_same_v<V, int>) return SecureSettings::setInt(setting.key, value);
        if constexpr (std::is_same_v<V, float>) {
          return SecureSettings::setFloat(setting.key, value);
        }
        if constexpr (std::is_same_v<V, bool>) return SecureSettings::setBool(setting.key, value);
        if constexpr (std::is_same_v<V, std::string>) {
          return SecureSettings::setString(setting.key, value);
        }
      },
      setting.value);
  if (!saved) return "the secure settings store did not save it";
  return std::nullopt;
}

std::string recordSettingText(const RecordSetting& setting) {
  // The stated return type lets literals and strings mix. It also means that an alternative
  // without a branch would still compile and run off the end. Key lives with the int 3 gives
  // "lives" int 3.
  const std::string typeAndValue = std::visit(
      [](const auto& value) -> std::string {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<V, int>) return "int " + std::to_string(value);
        if constexpr (std::is_same_v<V, float>) return "float " + numberText(value);
        if constexpr (std::is_same_v<V, bool>) return value ? "bool true" : "bool false";
        if constexpr (std::is_same_v<V, std::string>) return "text " + quotedText(value);
      },
      setting.value);
  return quotedText(setting.key) + " " + typeAndValue;
}

}  // namespace kv::app::drive
