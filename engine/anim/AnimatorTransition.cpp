/*
 * Reads one animator transition from JSON: the target is reset, readDataObject fills it through a
 * table of three names, and the destination is checked once all keys are in.
 */
#include "engine/anim/AnimatorTransition.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/anim/DataObjectReader.h"

namespace kv {

void FieldCodec<AnimatorTransition>::read(AnimatorTransition& value, const nlohmann::json& json,
                                          LoadContext& context) {
  using T = AnimatorTransition;
  using Json = nlohmann::json;
  static constexpr std::array<DataMember<T>, 3> kMembers{{
      {"from", true,
       [](T& t, const Json& item, LoadContext& ctx) { FieldCodec<Name>::read(t.from, item, ctx); }},
      {"trigger", false,
       [](T& t, const Json& item, LoadContext& ctx) {
         FieldCodec<Name>::read(t.trigger, item, ctx);
       }},
      {"to", true,
       [](T& t, const Json& item, LoadContext& ctx) { FieldCodec<Name>::read(t.to, item, ctx); }},
  }};
  // An absent trigger must end up as a default Name, not as one left from an earlier read.
  value = AnimatorTransition{};
  readDataObject(value, json, context, "an animator transition", kMembers);
  // The wildcard can be matched against but names no single state to enter, so it is accepted in
  // `from` and reported here.
  if (value.to == AnimatorTransition::kAnyState) context.error("a transition cannot go to \"any\"");
}

}  // namespace kv
