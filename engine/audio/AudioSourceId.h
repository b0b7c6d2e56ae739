#pragma once

#include <cstdint>

namespace kv {

// A weak handle to a mixer source: slot plus generation, so a handle kept after its source was
// destroyed reads as gone instead of reaching whichever source reuses the slot.
struct AudioSourceId {
  static constexpr std::uint32_t kNoSlot = UINT32_MAX;

  std::uint32_t slot = kNoSlot;
  std::uint32_t generation = 0;

  friend bool operator==(const AudioSourceId&, const AudioSourceId&) = default;
};

}  // namespace kv
