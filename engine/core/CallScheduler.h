#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace kv {

// Delayed and repeating calls of behaviour methods on scaled time. Calls keep firing while
// their behaviour's object is inactive (behaviours cancel them when they mean otherwise) and
// are dropped, never fired, once the behaviour has been destroyed. A repeating call fires at
// most once per frame.
class CallScheduler {
 public:
  using Key = Behaviour::MethodKey;

  void schedule(Behaviour& owner, const Key& key, double dueTime, float period);
  void cancel(const Behaviour& owner, const Key& key);
  void cancelAll(const Behaviour& owner);
  bool isScheduled(const Behaviour& owner, const Key& key) const;
  std::size_t pendingCount() const;

  // Fires every call due at `now`, in the order they were scheduled.
  void fireDue(double now);

 private:
  struct Call {
    Ref<Behaviour> owner;
    const Behaviour* ownerAddress;
    Key key;
    double dueTime;
    float period;  // below 0: fire once
    bool cancelled;
  };
  void compact();

  std::vector<Call> calls_;
  bool firing_ = false;
  bool needsCompaction_ = false;
};

}  // namespace kv
