#pragma once

namespace kv {

// A component's place in a system's list of live components. Copying a component (instantiate)
// copies its fields, never its place: the copy registers itself when it goes live.
struct SystemSlot {
  int index = -1;

  SystemSlot() = default;
  SystemSlot(const SystemSlot&) {}
  SystemSlot& operator=(const SystemSlot&) { return *this; }
};

}  // namespace kv
