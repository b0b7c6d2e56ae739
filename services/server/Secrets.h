#pragma once

#include <string>
#include <string_view>

// Player ids, secret tokens and invite codes, and how a token is checked. The service keeps
// only a hash of each token, so a copy of its database signs nobody in.
namespace services::server::secrets {

// 16 hex digits (64 random bits).
std::string newPlayerId();
// 64 hex digits (256 random bits).
std::string newToken();
// 8 letters and digits that read unambiguously aloud (no 0/O, 1/I/L).
std::string newInviteCode();
// 16 hex digits, for shared runs.
std::string newShareId();

// The hex hash kept for a token.
std::string tokenHash(std::string_view token);
// Whether `token` hashes to `storedHash`, compared in constant time.
bool tokenMatches(std::string_view token, std::string_view storedHash);

bool looksLikePlayerId(std::string_view text);
bool looksLikeToken(std::string_view text);
bool looksLikeShareId(std::string_view text);

}  // namespace services::server::secrets
