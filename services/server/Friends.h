#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/server/Redis.h"

namespace services::server {

// Friendships are mutual: adding someone by id or by the invite code they handed out makes each
// a friend of the other, and removing undoes both sides.
class Friends {
 public:
  static constexpr long long kMaxFriends = 500;

  explicit Friends(RedisPool& redis) : redis_(redis) {}

  enum class Added { Yes, Self, TooMany };
  Added add(std::string_view playerId, std::string_view friendId);
  void remove(std::string_view playerId, std::string_view friendId);
  std::vector<std::string> of(std::string_view playerId);

 private:
  RedisPool& redis_;
};

}  // namespace services::server
