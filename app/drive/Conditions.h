#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/drive/Step.h"
#include "app/drive/StepArguments.h"

namespace kv::app::drive {

// Something about the running game that a step expects at once or waits for: a scene is
// loaded, an object is active, a text or a stored value matches, ...
class Condition {
 public:
  virtual ~Condition() = default;
  // Nothing when it holds; otherwise what the game shows instead ("loaded scenes are ...").
  virtual std::optional<std::string> unmet(DriveContext& context) const = 0;
  // The frame before which the condition is about the game (a replay's hash after a second);
  // `expect` waits for it. None: it is about the game whenever it is asked.
  virtual std::optional<std::uint64_t> dueFrame() const { return std::nullopt; }
};

using ConditionPtr = std::unique_ptr<Condition>;

// Reads a condition from its kind ("scene", "no-object", "text", ...) and the words that follow;
// null after a mistake, which `words` keeps.
ConditionPtr readCondition(StepArguments& words);

// The forms readCondition understands, one a line, for the usage text.
std::string conditionForms();

}  // namespace kv::app::drive
