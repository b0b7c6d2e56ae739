#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/server/Redis.h"

namespace services::server {

// Shared runs: a text and a PNG picture, kept under a random id and served publicly.
class Shares {
 public:
  explicit Shares(RedisPool& redis) : redis_(redis) {}

  struct Share {
    std::string playerName;
    std::string text;
    std::string png;
  };

  static bool isPng(std::string_view bytes);

  // The new share's id.
  std::string create(std::string_view playerId, std::string_view text, std::string_view png);
  std::optional<Share> find(std::string_view shareId, bool withPicture);

 private:
  RedisPool& redis_;
};

}  // namespace services::server
