#include "engine/core/HookList.h"

#include "engine/core/Behaviour.h"

namespace kv {

void HookList::add(Behaviour& behaviour) {
  int& index = behaviour.hookSlot_[slot_];
  if (index >= 0) return;
  // Blanks are squeezed out here too, not only around passes: a list whose pass does not run
  // (fixed updates while the time scale is 0) would otherwise grow with every object that
  // comes and goes.
  if (depth_ == 0) compact();
  index = static_cast<int>(entries_.size());
  entries_.push_back(&behaviour);
}

void HookList::remove(Behaviour& behaviour) {
  int& index = behaviour.hookSlot_[slot_];
  if (index < 0) return;
  entries_[static_cast<std::size_t>(index)] = nullptr;
  index = -1;
  hasBlanks_ = true;  // squeezed out after the next pass, so removals stay O(1)
}

void HookList::compact() {
  if (!hasBlanks_) return;
  std::size_t kept = 0;
  for (Behaviour* behaviour : entries_) {
    if (!behaviour) continue;
    behaviour->hookSlot_[slot_] = static_cast<int>(kept);
    entries_[kept++] = behaviour;
  }
  entries_.resize(kept);
  hasBlanks_ = false;
}

}  // namespace kv
