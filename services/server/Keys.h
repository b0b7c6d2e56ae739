#pragma once

#include <string>
#include <string_view>

// Where the service keeps what in Redis. The braces are Redis Cluster hash tags: a player's
// profile, friends and rate counters share a slot, as do a share and its picture; a board is one
// key and so lives on one shard (see docs/services.md).
namespace services::server::keys {

inline std::string player(std::string_view id) {
  return "player:{" + std::string(id) + "}";
}
inline std::string friends(std::string_view id) {
  return "friends:{" + std::string(id) + "}";
}
inline std::string rate(std::string_view who, long long window) {
  return "rate:{" + std::string(who) + "}:" + std::to_string(window);
}
inline std::string invite(std::string_view code) {
  return "invite:" + std::string(code);
}
inline std::string board(std::string_view id) {
  return "board:" + std::string(id);
}
inline std::string share(std::string_view id) {
  return "share:{" + std::string(id) + "}";
}
inline std::string sharePicture(std::string_view id) {
  return "share:{" + std::string(id) + "}:png";
}

// Fields of a player's hash.
constexpr std::string_view kName = "name";
constexpr std::string_view kTokenHash = "token";
constexpr std::string_view kInvite = "invite";
constexpr std::string_view kLoginPrefix = "login:";

}  // namespace services::server::keys
