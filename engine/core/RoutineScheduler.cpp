/*
 * Keeps started coroutines in generation-checked slots and resumes them once what they wait for
 * has come. A first step runs at once in start; the awaitables then record a wait through suspend,
 * and the frame's passes test that record in resumeWhere. When a routine ends, finish destroys its
 * frame and endAndResumeWaiters continues those suspended on it. Resumed code can start or stop
 * further routines, so passDepth_ holds back compaction while order_ is being walked. beginFrame
 * has to set the frame number and clocks before resumeFrame compares waits against them.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/FramePool.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace kv {
namespace {
RoutineScheduler* gCurrent = nullptr;
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  return frame_pool::allocate(size);
}
void Routine::promise_type::operator delete(void* frame, std::size_t size) {
  frame_pool::release(frame, size);
}

namespace detail {
void suspendOn(Routine::Handle routine, WaitKind kind, double seconds, RoutineHandle other) {
  RoutineScheduler::current()->suspend(routine, kind, seconds, other);
}
bool isRunning(RoutineHandle routine) {
  return RoutineScheduler::current() && RoutineScheduler::current()->isRunning(routine);
}
}  // namespace detail

// Returning false lets the parent carry on without suspending. That happens when no owner can be
// found, in which case the child is destroyed unrun, and when the child ends within its first
// step. An exception in the child is logged by resume and does not reach the parent.
bool Routine::Awaiter::await_suspend(Handle parent) {
  RoutineScheduler* scheduler = RoutineScheduler::current();
  Behaviour* owner = nullptr;
  // The parent's owner also owns the child.
  if (const RoutineHandle self = parent.promise().self; scheduler && self) {
    owner = scheduler->ownerOf(self);
  }
  if (!owner) {
    child.destroy();
    return false;
  }
  const RoutineHandle started = scheduler->start(*owner, child);
  // The parent is not yet recorded as waiting here, so a child that has already ended could not
  // wake it; suspending now would wait on a dead handle.
  if (!scheduler->isRunning(started)) return false;  // finished within its first step
  scheduler->suspend(parent, WaitKind::Routine, 0.0, started);
  return true;
}

// Slot 0 is a placeholder that is never handed out, because a handle with slot 0 means no routine.
RoutineScheduler::RoutineScheduler() : slots_(1) {}

RoutineScheduler::~RoutineScheduler() {
  // Cleared before the frames are destroyed, so destructors of their locals find no current
  // scheduler.
  if (gCurrent == this) gCurrent = nullptr;
  stopAll();
}

RoutineScheduler* RoutineScheduler::current() {
  return gCurrent;
}
void RoutineScheduler::setCurrent(RoutineScheduler* scheduler) {
  gCurrent = scheduler;
}

RoutineScheduler::Slot* RoutineScheduler::slotOf(RoutineHandle handle) {
  if (handle.slot == 0 || handle.slot >= slots_.size()) return nullptr;
  Slot& slot = slots_[handle.slot];
  // A handle outlives its routine harmlessly: after {3, 1} ends, slot 3 has generation 2, and the
  // old handle no longer matches even if the slot is reused.
  return slot.generation == handle.generation && slot.coroutine ? &slot : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::slotOf(RoutineHandle handle) const {
  return const_cast<RoutineScheduler*>(this)->slotOf(handle);
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
  const Slot* slot = slotOf(handle);
  return slot && !slot->stopRequested;
}

Behaviour* RoutineScheduler::ownerOf(RoutineHandle handle) const {
  const Slot* slot = slotOf(handle);
  return slot ? slot->owner.get() : nullptr;
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine::Handle coroutine) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.coroutine = coroutine;
  slot.owner = Ref<Behaviour>(&owner);
  slot.ownerAddress = &owner;
  slot.executing = false;
  slot.stopRequested = false;
  const RoutineHandle handle{index, slot.generation};
  coroutine.promise().self = handle;
  coroutine.promise().suspendedFrame = frame_;
  order_.push_back(index);
  ++running_;
  resume(index);  // the first step runs now
  return handle;
}

void RoutineScheduler::resume(std::uint32_t index) {
  Slot& slot = slots_[index];
  // The handle is copied because the slot reference may dangle once the coroutine has run and
  // started others.
  Routine::Handle coroutine = slot.coroutine;
  coroutine.promise().wait = WaitKind::None;
  slot.awaiting = {};
  slot.executing = true;
  coroutine.resume();
  // The routine may have started others, so the slot vector may have moved.
  Slot& after = slots_[index];
  after.executing = false;
  if (coroutine.promise().failure) {
    try {
      std::rethrow_exception(coroutine.promise().failure);
    } catch (const std::exception& failure) {
      log::error(std::string("A routine stopped on an error: ") + failure.what());
    } catch (...) {
      log::error("A routine stopped on an unknown error");
    }
    endAndResumeWaiters(index);
  } else if (coroutine.done() || after.stopRequested) {
    endAndResumeWaiters(index);
  }
}

void RoutineScheduler::endAndResumeWaiters(std::uint32_t index) {
  // Taken before finish raises the generation, since waiters hold the handle with the old one.
  const RoutineHandle ended{index, slots_[index].generation};
  finish(index);
  // Routines waiting for this one go on at once, as a caller goes on after a call: a chain of
  // sub-routines costs no frame per level.
  ++passDepth_;
  // The size is read again each turn, as a resumed waiter may start routines that append to
  // order_.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const std::uint32_t waiter = order_[i];
    if (waiter == 0) continue;
    const Slot& slot = slots_[waiter];
    if (slot.awaiting != ended || !slot.coroutine || slot.executing || !slot.owner) continue;
    resume(waiter);
  }
  if (--passDepth_ == 0) compact();
}

void RoutineScheduler::suspend(Routine::Handle coroutine, WaitKind kind, double seconds,
                               RoutineHandle other) {
  auto& promise = coroutine.promise();
  promise.wait = kind;
  promise.waitingOn = other;
  if (Slot* slot = slotOf(promise.self)) {
    slot->awaiting = kind == WaitKind::Routine ? other : RoutineHandle{};
  }
  // Waits count from the clocks set by beginFrame, not from the moment of the call. With
  // scaledTime_ at 10.0, a wait of 2 seconds gets wakeTime 12.0, and the first later frame whose
  // clock is at least 12.0 resumes it.
  promise.suspendedFrame = frame_;
  if (kind == WaitKind::Seconds) promise.wakeTime = scaledTime_ + seconds;
  if (kind == WaitKind::RealSeconds) promise.wakeTime = realTime_ + seconds;
}

void RoutineScheduler::finish(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (!slot.coroutine) return;
  slot.coroutine.destroy();
  slot.coroutine = {};
  slot.owner.reset();
  slot.ownerAddress = nullptr;
  ++slot.generation;
  --running_;
  // The index stays in order_ and is not reusable until compact runs, so a slot cannot appear
  // there twice.
  needsCompaction_ = true;
  if (passDepth_ == 0) compact();
}

void RoutineScheduler::stop(RoutineHandle handle) {
  Slot* slot = slotOf(handle);
  if (!slot) return;
  if (slot->executing) {
    // A coroutine may only be destroyed while suspended, so resume does it once control comes
    // back.
    slot->stopRequested = true;  // finished off when it suspends
  } else {
    // Waiters are not resumed from here; resumeFrame notices that the handle has stopped running
    // and continues them.
    finish(handle.slot);
  }
}

void RoutineScheduler::stopAllOf(const Behaviour& owner) {
  ++passDepth_;  // keeps order_ still while it is walked
  for (std::uint32_t index : order_) {
    if (index != 0 && slots_[index].ownerAddress == &owner) {
      stop({index, slots_[index].generation});
    }
  }
  if (--passDepth_ == 0) compact();
}

void RoutineScheduler::stopAll() {
  ++passDepth_;
  for (std::uint32_t index : order_) {
    if (index != 0) stop({index, slots_[index].generation});
  }
  if (--passDepth_ == 0) compact();
}

void RoutineScheduler::compact() {
  if (!needsCompaction_) return;
  // Survivors slide forward in start order and finished slots become free: {1, 2, 3} with 2
  // finished becomes {1, 3}, and 2 goes to freeSlots_.
  std::size_t kept = 0;
  for (std::uint32_t index : order_) {
    if (index != 0 && slots_[index].coroutine) {
      order_[kept++] = index;
    } else if (index != 0) {
      freeSlots_.push_back(index);
    }
  }
  order_.resize(kept);
  needsCompaction_ = false;
}

template <class Ready>
void RoutineScheduler::resumeWhere(Ready&& ready) {
  ++passDepth_;
  // The count is fixed up front so that routines started during this pass are not visited by it.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = order_[i];
    if (index == 0) continue;
    Slot& slot = slots_[index];
    if (!slot.coroutine || slot.executing) continue;
    if (!slot.owner) {
      finish(index);  // its behaviour has gone
      continue;
    }
    if (ready(slot.coroutine.promise())) resume(index);
  }
  --passDepth_;
  if (passDepth_ == 0) compact();
}

void RoutineScheduler::resumeFixedStep() {
  resumeWhere([](const Routine::promise_type& p) { return p.wait == WaitKind::FixedStep; });
}

void RoutineScheduler::beginFrame(std::uint64_t frame, double scaledTime, double realTime) {
  frame_ = frame;
  scaledTime_ = scaledTime;
  realTime_ = realTime;
}

void RoutineScheduler::resumeFrame() {
  resumeWhere([this](const Routine::promise_type& p) {
    // Without this test, a routine woken earlier in the pass that waits for NextFrame again could
    // run twice in one frame.
    if (p.suspendedFrame >= frame_) return false;  // suspended during this very frame
    switch (p.wait) {
      case WaitKind::NextFrame:
        return true;
      case WaitKind::Seconds:
        return scaledTime_ >= p.wakeTime;
      case WaitKind::RealSeconds:
        return realTime_ >= p.wakeTime;
      case WaitKind::Routine:
        return !isRunning(p.waitingOn);
      default:
        return false;
    }
  });
}

void RoutineScheduler::resumeEndOfFrame() {
  resumeWhere([](const Routine::promise_type& p) { return p.wait == WaitKind::EndOfFrame; });
}

}  // namespace kv
