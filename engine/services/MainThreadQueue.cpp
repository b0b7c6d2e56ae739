/*
 * Hands work from any thread to the delivering one; the lock covers only the swap, so running work
 * can post again without deadlock.
 */
#include "engine/services/MainThreadQueue.h"

namespace kv {

void MainThreadQueue::post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(work));
}

std::size_t MainThreadQueue::deliver() {
  {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) return 0;
    delivering_.swap(posted_);
  }
  const std::size_t count = delivering_.size();
  for (auto& work : delivering_) work();
  delivering_.clear();
  return count;
}

}  // namespace kv
