#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/input/Key.h"

namespace kv {

// Named virtual buttons ("Fire1") and the keys that work them. A button is held while any of
// its keys is held. The table is fixed in size so that lookups during play never allocate.
class ButtonBindings {
 public:
  static constexpr int kMaxButtons = 8;
  static constexpr int kMaxKeysPerButton = 4;

  // Starts with the game's bindings: "Fire1" on the left Ctrl key. The left mouse button is
  // deliberately not bound: on a desktop it is the steering finger.
  ButtonBindings();

  // Adds a key to a button, creating the button if needed. Returns false (and logs why) when the
  // table or the button is full.
  bool bind(std::string_view button, Key key);

  // The keys of a button; empty for a button nobody bound.
  std::span<const Key> keysOf(std::string_view button) const;

 private:
  struct Entry {
    std::string name;
    std::array<Key, kMaxKeysPerButton> keys{};
    int keyCount = 0;
  };

  std::array<Entry, kMaxButtons> entries_;
  int entryCount_ = 0;
};

}  // namespace kv
