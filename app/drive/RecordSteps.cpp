#include "app/drive/RecordSteps.h"

#include <limits>
#include <string>
#include <variant>

#include "engine/storage/SecureSettings.h"

namespace kv::app::drive {
namespace {

using RecordValue = std::variant<int, float, bool, std::string>;

class SetRecordStep final : public Step {
 public:
  SetRecordStep(std::string key, RecordValue value)
      : key_(std::move(key)), value_(std::move(value)) {}

  StepOutcome advance(DriveContext&) override {
    const bool saved = std::visit(
        [this](const auto& value) {
          using V = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<V, int>) return SecureSettings::setInt(key_, value);
          if constexpr (std::is_same_v<V, float>) return SecureSettings::setFloat(key_, value);
          if constexpr (std::is_same_v<V, bool>) return SecureSettings::setBool(key_, value);
          if constexpr (std::is_same_v<V, std::string>) {
            return SecureSettings::setString(key_, value);
          }
        },
        value_);
    if (!saved) return StepOutcome::failed("the secure settings store did not save it");
    return StepOutcome::held();
  }

 private:
  std::string key_;
  RecordValue value_;
};

}  // namespace

StepPtr readSetRecord(StepArguments& words) {
  std::string key = words.text("KEY");
  const std::string type = words.keyword("TYPE", {"int", "float", "bool", "text"});
  RecordValue value;
  if (type == "int") {
    value = words.wholeNumberIn("VALUE", std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max());
  } else if (type == "float") {
    value = static_cast<float>(words.number("VALUE"));
  } else if (type == "bool") {
    value = words.keyword("VALUE", {"true", "false"}) == "true";
  } else {
    value = words.text("VALUE");
  }
  return std::make_unique<SetRecordStep>(std::move(key), std::move(value));
}

}  // namespace kv::app::drive
