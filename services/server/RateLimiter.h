#pragma once

#include <chrono>
#include <string_view>

#include "services/server/Redis.h"

namespace services::server {

// Requests allowed per player (or per address, for creating players) in each minute. The
// counters live in Redis, so every instance of the service shares them.
class RateLimiter {
 public:
  RateLimiter(RedisPool& redis, int perMinute) : redis_(redis), perMinute_(perMinute) {}

  // Counts one request of `who`; false when it is over the limit (and is then refused).
  bool allow(std::string_view who);
  int perMinute() const { return perMinute_; }
  // Seconds until the current window ends.
  static int secondsLeftInWindow();

 private:
  RedisPool& redis_;
  int perMinute_;
};

}  // namespace services::server
