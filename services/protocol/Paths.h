#pragma once

#include <string>
#include <string_view>

// Where each request of the leaderboard service goes. Every path but player creation, the share
// pages and the health check needs "Authorization: Bearer <player id>.<token>".
namespace services::protocol::paths {

constexpr std::string_view kHealth = "/v1/health";
constexpr std::string_view kPlayers = "/v1/players";           // POST: a new player
constexpr std::string_view kMe = "/v1/me";                     // GET: authenticate, the own account
constexpr std::string_view kSocialPrefix = "/v1/me/social/";   // PUT / DELETE + provider
constexpr std::string_view kFriends = "/v1/friends";           // GET list, POST add, DELETE remove
constexpr std::string_view kUsersLookup = "/v1/users/lookup";  // POST: profiles by id
constexpr std::string_view kNextScores = "/v1/scores/next";    // GET ?page=TOKEN&rows=N
constexpr std::string_view kShares = "/v1/shares";             // POST: share a run
constexpr std::string_view kSharePagePrefix = "/s/";           // GET: the public page

// GET ?start=&rows=&collection= loads a page, POST reports a value.
inline std::string boardScores(std::string_view board) {
  return "/v1/boards/" + std::string(board) + "/scores";
}

constexpr std::string_view kBearer = "Bearer ";
inline std::string authorization(std::string_view playerId, std::string_view token) {
  return std::string(kBearer) + std::string(playerId) + "." + std::string(token);
}

}  // namespace services::protocol::paths
