#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/server/Redis.h"

namespace services::server {

// Shared runs: a text and, when the game had one, a PNG picture, kept under a random id and
// served publicly.
class Shares {
 public:
  explicit Shares(RedisPool& redis) : redis_(redis) {}

  struct Share {
    std::string playerName;
    std::string text;
    bool hasPicture = false;
    std::string png;  // when asked for and there is one
  };

  static bool isPng(std::string_view bytes);

  // The new share's id; an empty `png` is a share without a picture.
  std::string create(std::string_view playerId, std::string_view text, std::string_view png);
  // The share, with its picture when `withPicture`; none when there is no such share, or it
  // has no picture and one was asked for.
  std::optional<Share> find(std::string_view shareId, bool withPicture);

 private:
  RedisPool& redis_;
};

}  // namespace services::server
