#pragma once

#include <cstdint>

namespace kv {

// The behaviour hooks the world can call. A type's mask records which of them it defines,
// so that the frame loop only ever calls hooks that do something.
enum class Hook : std::uint32_t {
  Awake = 1u << 0,
  OnEnable = 1u << 1,
  Start = 1u << 2,
  FixedUpdate = 1u << 3,
  Update = 1u << 4,
  LateUpdate = 1u << 5,
  OnDisable = 1u << 6,
  OnDestroy = 1u << 7,
  CollisionEnter = 1u << 8,
  CollisionStay = 1u << 9,
  CollisionExit = 1u << 10,
  TriggerEnter = 1u << 11,
  TriggerStay = 1u << 12,
  TriggerExit = 1u << 13,
  BecameVisible = 1u << 14,
  BecameInvisible = 1u << 15,
  ApplicationFocus = 1u << 16,
};

using HookMask = std::uint32_t;

constexpr bool hasHook(HookMask mask, Hook hook) {
  return (mask & static_cast<std::uint32_t>(hook)) != 0;
}

}  // namespace kv
