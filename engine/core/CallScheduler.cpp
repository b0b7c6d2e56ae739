/*
 * Keeps delayed calls in one list, in scheduling order, and fires those that are due. Cancelling
 * only marks an entry; compact() erases marked ones, at once when idle or after the loop while
 * fireDue runs, so indices stay valid when a fired method cancels calls.
 */
#include "engine/core/CallScheduler.h"

#include <algorithm>

namespace kv {

void CallScheduler::schedule(Behaviour& owner, const Key& key, double dueTime, float period) {
  calls_.push_back({Ref<Behaviour>(&owner), &owner, key, dueTime, period, false});
}

void CallScheduler::cancel(const Behaviour& owner, const Key& key) {
  for (Call& call : calls_) {
    if (call.ownerAddress == &owner && call.key == key && !call.cancelled) {
      call.cancelled = true;
      needsCompaction_ = true;
    }
  }
  if (!firing_) compact();
}

void CallScheduler::cancelAll(const Behaviour& owner) {
  for (Call& call : calls_) {
    if (call.ownerAddress == &owner && !call.cancelled) {
      call.cancelled = true;
      needsCompaction_ = true;
    }
  }
  if (!firing_) compact();
}

bool CallScheduler::isScheduled(const Behaviour& owner, const Key& key) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    // An address can be reused after its behaviour dies, so the weak owner must still resolve too.
    return !call.cancelled && call.ownerAddress == &owner && call.key == key && call.owner;
  });
}

std::size_t CallScheduler::pendingCount() const {
  return static_cast<std::size_t>(std::count_if(
      calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled && c.owner; }));
}

void CallScheduler::fireDue(double now) {
  firing_ = true;
  const std::size_t count = calls_.size();  // calls scheduled while firing wait for a later frame
  for (std::size_t i = 0; i < count; ++i) {
    if (calls_[i].cancelled || calls_[i].dueTime > now) continue;
    Behaviour* owner = calls_[i].owner.get();
    if (!owner) {
      calls_[i].cancelled = true;
      needsCompaction_ = true;
      continue;
    }
    if (calls_[i].period >= 0.0f) {
      // Steps from the due time, not from `now`, so lateness does not add up: due at 1.0 with
      // period 0.5 and fired at 1.2, it is next due at 1.5.
      calls_[i].dueTime += calls_[i].period;
    } else {
      calls_[i].cancelled = true;
      needsCompaction_ = true;
    }
    // Copied because scheduling during the call may reallocate calls_ and leave a reference into
    // it dangling.
    const Key key = calls_[i].key;
    key.call(*owner, key);  // may schedule or cancel: calls_ may grow, so index again after
  }
  firing_ = false;
  compact();
}

void CallScheduler::compact() {
  if (!needsCompaction_) return;
  std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
  needsCompaction_ = false;
}

}  // namespace kv
