#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>

#include "engine/core/Fields.h"
#include "engine/math/Math.h"
#include "engine/tween/Easing.h"

namespace kv {

// One key of an animated value: at `time` seconds into the state the value is `value`; from
// there to the next key it moves along `ease`. In data:
//   { "time": 0.5, "value": [0, 1, 0], "ease": "easeInOutSine" }   ("ease" defaults to linear)
template <class V>
struct Keyframe {
  float time = 0.0f;
  V value{};
  Ease ease = Ease::Linear;
};

// The value of a track at `time`: the first key's value before it, the last one's after it.
// Keys are in rising time order (the data reader checks).
template <class V>
V sampleKeyframes(std::span<const Keyframe<V>> keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Keyframe<V>& to = keys[i];
    if (time >= to.time) continue;
    const Keyframe<V>& from = keys[i - 1];
    const float t = (time - from.time) / (to.time - from.time);
    return glm::mix(from.value, to.value, ease(from.ease, t));
  }
  return keys.back().value;
}

template <class V>
struct FieldCodec<Keyframe<V>> {
  static constexpr const char* kTypeName = "keyframe";
  static void read(Keyframe<V>& value, const nlohmann::json& json, LoadContext& context);
};

// Animated positions, rotations and scales are vectors, colours RGBA (Keyframe.cpp reads both).
extern template struct FieldCodec<Keyframe<Vec3>>;
extern template struct FieldCodec<Keyframe<Vec4>>;

}  // namespace kv
