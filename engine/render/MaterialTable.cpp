/*
 * Gives equal materials one common address by counting holders per entry. A caller keeps its slot
 * between calls to share and gives it up with release; freed entries wait in a list for reuse.
 */
#include "engine/render/MaterialTable.h"

#include <cstring>

namespace kv {
namespace {

std::uint64_t mix(std::uint64_t hash, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  return hash;
}

// Goes member by member so that padding bytes never enter the hash. The texture counts by address,
// matching the pointer comparison in sameMaterial.
std::uint64_t hashOf(const render::Material& m) {
  std::uint64_t h = 14695981039346656037ull;
  h = mix(h, &m.colour, sizeof m.colour);
  h = mix(h, &m.emission, sizeof m.emission);
  const render::Texture* texture = m.texture.get();
  h = mix(h, &texture, sizeof texture);
  h = mix(h, &m.textureOffset, sizeof m.textureOffset);
  h = mix(h, &m.textureScale, sizeof m.textureScale);
  // The blend mode needs only the low two bits, so the flags cannot collide with it: additive, lit
  // and culled gives 2 + 8 + 16 = 26.
  const int flags = static_cast<int>(m.blend) | (m.lit ? 8 : 0) | (m.cullBackFaces ? 16 : 0);
  return mix(h, &flags, sizeof flags);
}

}  // namespace

bool sameMaterial(const render::Material& a, const render::Material& b) {
  return a.colour == b.colour && a.emission == b.emission && a.texture == b.texture &&
         a.textureOffset == b.textureOffset && a.textureScale == b.textureScale &&
         a.blend == b.blend && a.lit == b.lit && a.cullBackFaces == b.cullBackFaces;
}

const render::Material* MaterialTable::share(const render::Material& value, std::uint32_t& slot) {
  if (slot != kNoSlot && sameMaterial(entries_[slot].value, value)) return &entries_[slot].value;
  const std::uint64_t hash = hashOf(value);
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    // The hash only filters cheaply; sameMaterial decides, since different values can share a
    // hash.
    if (entry.holders > 0 && entry.hash == hash && sameMaterial(entry.value, value)) {
      // This cannot free `entry`: the caller's own entry already failed the comparison at the top.
      release(slot);
      ++entry.holders;
      slot = i;
      return &entry.value;
    }
  }
  // A value nobody else has: the caller's own entry can take it if no one shares it (a colour
  // being faded changes every frame without churning the table).
  if (slot != kNoSlot && entries_[slot].holders == 1) {
    entries_[slot].value = value;
    entries_[slot].hash = hash;
    return &entries_[slot].value;
  }
  release(slot);
  if (free_.empty()) {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  entries_[slot] = {value, hash, 1};
  return &entries_[slot].value;
}

void MaterialTable::release(std::uint32_t& slot) {
  if (slot == kNoSlot) return;
  Entry& entry = entries_[slot];
  if (--entry.holders == 0) {
    // Lets go of the texture now, as the idle entry could otherwise keep it alive until reused.
    entry.value.texture.reset();
    free_.push_back(slot);
  }
  // Clearing the caller's slot makes a second release harmless to the count.
  slot = kNoSlot;
}

}  // namespace kv
