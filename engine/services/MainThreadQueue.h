#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace kv {

// Work handed back to the main thread: any thread posts, the engine delivers everything posted
// so far at the start of each frame, so behaviours see the answers of the online services in
// the same single-threaded world as everything else.
class MainThreadQueue {
 public:
  void post(std::function<void()> work);
  // Runs what was posted before the call, in order; work posted meanwhile waits a frame.
  std::size_t deliver();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> delivering_;
};

}  // namespace kv
