#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Name.h"

namespace kv {

// A way from one state of an Animator to another. With a trigger it is taken when the trigger
// is set while the animator is in `from`; without one, when `from` (a state that does not loop)
// reaches its end. `from` "any" matches every state, and no state at all. In data:
//   { "from": "any", "trigger": "hit", "to": "hit" }, { "from": "hit", "to": "idle" }
struct AnimatorTransition {
  static inline const Name kAnyState{"any"};

  Name from;
  Name trigger;
  Name to;
};

template <>
struct FieldCodec<AnimatorTransition> {
  static constexpr const char* kTypeName = "animator transition";
  static void read(AnimatorTransition& value, const nlohmann::json& json, LoadContext& context);
};

}  // namespace kv
