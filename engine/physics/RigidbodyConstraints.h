#pragma once

#include <cstdint>

#include "engine/core/Fields.h"

namespace kv {

// Axes along which a rigid body may not move, and about which it may not turn (world axes).
// In data: a list of names, ["FreezeRotation", "FreezePositionY"]; the combined names may be
// mixed with the single ones.
enum class RigidbodyConstraints : std::uint8_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) |
                                           static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) &
                                           static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(
      ~static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
  return a = a | b;
}
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) {
  return a = a & b;
}
// Whether every constraint of `wanted` is in `set`.
constexpr bool hasConstraints(RigidbodyConstraints set, RigidbodyConstraints wanted) {
  return (set & wanted) == wanted;
}

template <>
struct FieldCodec<RigidbodyConstraints> {
  static constexpr const char* kTypeName = "list of constraint names";
  static void read(RigidbodyConstraints& value, const nlohmann::json& json, LoadContext& context);
};

}  // namespace kv
