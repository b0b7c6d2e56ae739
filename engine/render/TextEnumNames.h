#pragma once

#include <array>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/render/TextLayout.h"

// How data names the text placement values of the renderer (interface texts and 3D texts).
namespace kv {

template <>
struct EnumNames<render::TextAnchor> {
  static constexpr std::array<std::string_view, 9> names{
      "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

template <>
struct EnumNames<render::TextAlignment> {
  static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
};

}  // namespace kv
