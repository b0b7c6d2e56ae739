#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/protocol/Messages.h"
#include "services/server/Redis.h"

namespace services::server {

// The boards: one sorted set each, player id → best value. A report keeps the better of the old
// and the new value (ZADD GT), so reports may arrive late or twice. Pages are read centred on a
// player or from the top, over everyone or over the player's friends (and the player).
class Leaderboards {
 public:
  explicit Leaderboards(RedisPool& redis) : redis_(redis) {}

  // The player's value on the board afterwards.
  std::int64_t report(std::string_view board, std::string_view playerId, std::int64_t value);

  // `friends` is only read for the friends collection.
  protocol::ScoresPage page(const protocol::ScoresQuery& query, std::string_view playerId,
                            const std::vector<std::string>& friends);
  // The page after the one whose `next` was `token`; nothing when the token is not one of ours.
  std::optional<protocol::ScoresPage> next(std::string_view token, int rows,
                                           std::string_view playerId,
                                           const std::vector<std::string>& friends);

  // The board a next-page token belongs to, or empty.
  static std::string boardOfToken(std::string_view token);

 private:
  protocol::ScoresPage publicRows(const std::string& board, std::int64_t offset, int rows);
  protocol::ScoresPage friendRows(const std::string& board, std::string_view playerId,
                                  const std::vector<std::string>& friends,
                                  std::optional<std::int64_t> offset, int rows);

  RedisPool& redis_;
};

}  // namespace services::server
