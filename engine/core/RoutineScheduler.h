#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace kv {

class Behaviour;

// Runs the routines of every behaviour. Routines are resumed in the order they were started;
// one that starts during a pass first runs at once (inside startRoutine) and then joins the
// passes of later frames. A routine that runs to its end resumes the ones waiting for it
// right away. Stopping is safe at any time, from inside the routine itself too:
// a routine that is executing is finished off as soon as it suspends.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle start(Behaviour& owner, Routine::Handle coroutine);
  void stop(RoutineHandle handle);
  void stopAllOf(const Behaviour& owner);
  void stopAll();
  bool isRunning(RoutineHandle handle) const;
  Behaviour* ownerOf(RoutineHandle handle) const;
  std::size_t runningCount() const { return running_; }

  // Called as a frame begins: `frame` is the frame being run; the clocks are what Seconds
  // and RealSeconds waits started during this frame count from and compare against.
  void beginFrame(std::uint64_t frame, double scaledTime, double realTime);
  // Passes of the frame loop.
  void resumeFixedStep();
  void resumeFrame();
  void resumeEndOfFrame();

  // Called by the awaitables through detail::suspendOn.
  void suspend(Routine::Handle coroutine, WaitKind kind, double seconds, RoutineHandle other);

  // The scheduler of the world being run (routines reach it through their awaitables).
  static RoutineScheduler* current();
  static void setCurrent(RoutineScheduler* scheduler);

 private:
  struct Slot {
    Routine::Handle coroutine;
    Ref<Behaviour> owner;
    const Behaviour* ownerAddress = nullptr;  // for stopAllOf while the owner is being destroyed
    // The routine this one is suspended on, if any: the promise says the same, but every
    // routine's end looks for its waiters, and this keeps that walk out of the coroutine
    // frames.
    RoutineHandle awaiting;
    std::uint32_t generation = 1;
    bool executing = false;
    bool stopRequested = false;
  };

  template <class Ready>
  void resumeWhere(Ready&& ready);
  void resume(std::uint32_t slot);
  void finish(std::uint32_t slot);
  // Finishes a routine that has run to its end (or was stopped while running) and resumes
  // the routines waiting for it.
  void endAndResumeWaiters(std::uint32_t slot);
  void compact();
  Slot* slotOf(RoutineHandle handle);
  const Slot* slotOf(RoutineHandle handle) const;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> order_;  // slots in start order; 0 marks a finished entry
  std::size_t running_ = 0;
  int passDepth_ = 0;
  bool needsCompaction_ = false;
  std::uint64_t frame_ = 0;
  double scaledTime_ = 0.0;
  double realTime_ = 0.0;
};

}  // namespace kv
