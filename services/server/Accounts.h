#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/protocol/Messages.h"
#include "services/server/Redis.h"

namespace services::server {

// Players: their profiles, their secret tokens (kept as hashes) and invite codes, and the social
// providers they have logged in to.
class Accounts {
 public:
  explicit Accounts(RedisPool& redis) : redis_(redis) {}

  // A new player; `name` empty gives one made from the invite code. The token is in the reply
  // only: the service keeps its hash.
  protocol::NewPlayerReply create(std::string_view name);
  // Whether `token` is the player's.
  bool authenticate(std::string_view playerId, std::string_view token);
  std::optional<protocol::Account> account(std::string_view playerId);
  // The profiles of those ids that exist, in the order asked.
  std::vector<protocol::Profile> profiles(const std::vector<std::string>& ids);
  bool exists(std::string_view playerId);
  std::optional<std::string> playerWithInvite(std::string_view inviteCode);

  // Logs the player in to a social provider, taking `name` (if not empty) as display name.
  void logIn(std::string_view playerId, std::string_view provider, std::string_view name);
  void logOut(std::string_view playerId, std::string_view provider);

  static bool isProvider(std::string_view provider);

 private:
  RedisPool& redis_;
};

}  // namespace services::server
