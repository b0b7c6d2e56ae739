/*
 * Reads one keyframe from JSON for both kinds of animated value. The template is defined here and
 * instantiated at the end of the file for the types the header declares extern, so the JSON
 * library's full header stays out of Keyframe.h.
 */
#include "engine/anim/Keyframe.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/DataObjectReader.h"

namespace kv {
namespace {

// Leaves the curve as it was when the name is not a string or not known, so a fresh key stays
// linear.
void readEase(Ease& curve, const nlohmann::json& json, LoadContext& context) {
  if (!json.is_string()) {
    context.error("expected the name of an easing curve, such as \"easeInOutSine\"");
    return;
  }
  const std::string name = json.get<std::string>();
  if (const std::optional<Ease> found = easeFromName(name)) {
    curve = *found;
  } else {
    context.error("unknown easing curve \"" + name + "\"");
  }
}

}  // namespace

// Does not reset the key first: members absent from the JSON keep what the caller passed in. A
// negative time is reported but stays stored.
template <class V>
void FieldCodec<Keyframe<V>>::read(Keyframe<V>& value, const nlohmann::json& json,
                                   LoadContext& context) {
  using Key = Keyframe<V>;
  static constexpr std::array<DataMember<Key>, 3> kMembers{{
      {"time", true,
       [](Key& key, const nlohmann::json& item, LoadContext& ctx) {
         FieldCodec<float>::read(key.time, item, ctx);
         if (key.time < 0.0f) ctx.error("a keyframe's time is 0 or more seconds");
       }},
      {"value", true,
       [](Key& key, const nlohmann::json& item, LoadContext& ctx) {
         FieldCodec<V>::read(key.value, item, ctx);
       }},
      {"ease", false,
       [](Key& key, const nlohmann::json& item, LoadContext& ctx) {
         readEase(key.ease, item, ctx);
       }},
  }};
  readDataObject(value, json, context, "a keyframe", kMembers);
}

// A keyframe of another value type needs its own line here and in the header, or its users fail to
// link.
template struct FieldCodec<Keyframe<Vec3>>;
template struct FieldCodec<Keyframe<Vec4>>;

}  // namespace kv
