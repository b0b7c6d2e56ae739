#include "services/server/RateLimiter.h"

#include <string>

#include "services/server/Keys.h"

namespace services::server {
namespace {

long long secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool RateLimiter::allow(std::string_view who) {
  const std::string key = keys::rate(who, secondsNow() / 60);
  auto redis = redis_.lease();
  // The counter outlives its minute a little, so clocks a few seconds apart agree.
  redis->append({"SET", key, "0", "EX", "120", "NX"});
  redis->append({"INCR", key});
  redis->next();
  return redis->next().integer() <= perMinute_;
}

int RateLimiter::secondsLeftInWindow() {
  return static_cast<int>(60 - secondsNow() % 60);
}

}  // namespace services::server
