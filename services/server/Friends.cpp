#include "services/server/Friends.h"

#include <algorithm>

#include "services/server/Keys.h"

namespace services::server {

Friends::Added Friends::add(std::string_view playerId, std::string_view friendId) {
  if (playerId == friendId) return Added::Self;
  auto redis = redis_.lease();
  // The two sets live in different slots of a cluster, so they are two commands, not one
  // transaction; a failure between them leaves a one-sided friendship that adding again mends.
  redis->append({"SCARD", keys::friends(playerId)});
  redis->append({"SCARD", keys::friends(friendId)});
  const long long mine = redis->next().integer();
  const long long theirs = redis->next().integer();
  if (mine >= kMaxFriends || theirs >= kMaxFriends) return Added::TooMany;
  redis->append({"SADD", keys::friends(playerId), friendId});
  redis->append({"SADD", keys::friends(friendId), playerId});
  redis->next();
  redis->next();
  return Added::Yes;
}

void Friends::remove(std::string_view playerId, std::string_view friendId) {
  auto redis = redis_.lease();
  redis->append({"SREM", keys::friends(playerId), friendId});
  redis->append({"SREM", keys::friends(friendId), playerId});
  redis->next();
  redis->next();
}

std::vector<std::string> Friends::of(std::string_view playerId) {
  auto members = redis_.lease()->command({"SMEMBERS", keys::friends(playerId)});
  std::vector<std::string> ids;
  ids.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) ids.push_back(members.textAt(i));
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace services::server
