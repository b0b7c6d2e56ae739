#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/anim/Keyframe.h"
#include "engine/core/Fields.h"
#include "engine/core/Name.h"
#include "engine/math/Math.h"

namespace kv {

// One named state of an Animator: a clip of keyframe tracks that drive the object's local
// position, rotation (Euler angles in degrees, interpolated per axis, so 0 to 360 is a whole
// turn) and scale, and a colour of its renderer. A state changes only what it has tracks for,
// and sets those values outright (they are not added to where the object stands), so an object
// placed in a scene is animated through a child.
// In data:
//   { "name": "idle", "loop": true,
//     "rotation": [{ "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 360, 0] }],
//     "color": [{ "time": 0, "value": "#ffffff" }], "colorIndex": 0, "length": 1 }
// "length" defaults to the time of the last key of any track.
struct AnimatorState {
  Name name;
  bool loop = false;
  float length = 0.0f;
  std::vector<Keyframe<Vec3>> position;
  std::vector<Keyframe<Vec3>> rotation;
  std::vector<Keyframe<Vec3>> scale;
  std::vector<Keyframe<Color>> color;
  int colorIndex = 0;  // which material of the renderer the colour track drives
};

template <>
struct FieldCodec<AnimatorState> {
  static constexpr const char* kTypeName = "animator state";
  static void read(AnimatorState& value, const nlohmann::json& json, LoadContext& context);
};

}  // namespace kv
