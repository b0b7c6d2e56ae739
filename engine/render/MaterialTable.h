#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/render/Material.h"

namespace kv {

// Shared instances of equal materials. Every renderer owns its materials, but the batcher
// merges draws by material identity, so renderers whose materials are equal must hand it the
// same instance. Each renderer material holds a slot here and is matched again only when its
// value changed; an entry lives while some slot holds it. Entries never move (a frame points at
// them) and freed ones are reused, so steady play allocates nothing.
class MaterialTable {
 public:
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;

  // The shared instance equal to `value`. `slot` is the caller's hold: kept when the value is
  // unchanged, moved to the matching entry otherwise.
  const render::Material* share(const render::Material& value, std::uint32_t& slot);
  void release(std::uint32_t& slot);

  // Entries held by someone (tests and benchmarks).
  std::size_t liveCount() const { return entries_.size() - free_.size(); }

 private:
  struct Entry {
    render::Material value;
    std::uint64_t hash = 0;
    std::uint32_t holders = 0;
  };
  std::deque<Entry> entries_;
  std::vector<std::uint32_t> free_;
};

bool sameMaterial(const render::Material& a, const render::Material& b);

}  // namespace kv
