/*
 * Keeps a table of button names and their keys, filled from the front, so only the first
 * entryCount_ entries are in use. bind both creates entries and extends them. keysOf returns a
 * view into that same table, so a span taken earlier does not grow when bind adds a key.
 */
#include "engine/input/ButtonBindings.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace kv {

ButtonBindings::ButtonBindings() {
  bind("Fire1", Key::LeftCtrl);
}

bool ButtonBindings::bind(std::string_view button, Key key) {
  auto* entry = std::find_if(entries_.begin(), entries_.begin() + entryCount_,
                             [&](const Entry& e) { return e.name == button; });
  if (entry == entries_.begin() + entryCount_) {
    if (entryCount_ == kMaxButtons) {
      log::error("input: cannot bind button \"" + std::string(button) + "\": all " +
                 std::to_string(kMaxButtons) + " button slots are in use");
      return false;
    }
    // A slot is claimed only after the capacity check, and a new entry has no keys yet, so the key
    // checks below cannot reject it.
    entry = &entries_[static_cast<std::size_t>(entryCount_++)];
    entry->name = button;
  }
  const auto boundKeys = std::span(entry->keys).first(static_cast<std::size_t>(entry->keyCount));
  // Binding a key twice succeeds, even when the button is full.
  if (std::find(boundKeys.begin(), boundKeys.end(), key) != boundKeys.end()) return true;
  if (entry->keyCount == kMaxKeysPerButton) {
    log::error("input: cannot bind key \"" + std::string(keyName(key)) + "\" to button \"" +
               std::string(button) + "\": it already has " + std::to_string(kMaxKeysPerButton) +
               " keys");
    return false;
  }
  entry->keys[static_cast<std::size_t>(entry->keyCount++)] = key;
  return true;
}

std::span<const Key> ButtonBindings::keysOf(std::string_view button) const {
  for (int i = 0; i < entryCount_; ++i) {
    const Entry& entry = entries_[static_cast<std::size_t>(i)];
    if (entry.name == button) {
      return std::span(entry.keys).first(static_cast<std::size_t>(entry.keyCount));
    }
  }
  return {};
}

}  // namespace kv
