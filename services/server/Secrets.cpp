/*
 * Makes random identifiers and codes with libsodium, hashes tokens for storage and checks
 * presented ones against the stored hash. The functions that need libsodium initialise it first,
 * and the shape checks accept exactly what the generators produce.
 */
#include "services/server/Secrets.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "services/protocol/Messages.h"

namespace services::server::secrets {
namespace {

void ensureSodium() {
  // The static runs sodium_init once, even with several threads arriving together. A failure is
  // remembered, so later calls throw too.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not start");
}

std::string randomHex(std::size_t bytes) {
  ensureSodium();
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  // Two digits per byte plus the terminator sodium_bin2hex writes, dropped below: 8 bytes need 17
  // characters and return 16.
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()),
                 raw.size());
  hex.pop_back();
  return hex;
}

// Uppercase digits are refused, because sodium_bin2hex writes lowercase.
bool isHex(std::string_view text, std::size_t length) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

std::string newPlayerId() {
  return randomHex(8);
}

std::string newToken() {
  return randomHex(32);
}

std::string newShareId() {
  return randomHex(8);
}

std::string newInviteCode() {
  ensureSodium();
  std::string code(protocol::kInviteCodeLength, ' ');
  for (char& c : code) {
    // randombytes_uniform picks each letter with equal chance, which a plain remainder would not
    // guarantee.
    c = protocol::kInviteCodeAlphabet[randombytes_uniform(
        static_cast<std::uint32_t>(protocol::kInviteCodeAlphabet.size()))];
  }
  return code;
}

// Unkeyed and unsalted, so the same token gives the same hash each time. The 32 hash bytes become
// 64 hex digits.
std::string tokenHash(std::string_view token) {
  ensureSodium();
  std::array<unsigned char, crypto_generichash_BYTES> hash{};
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  std::string hex(hash.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
  hex.pop_back();
  return hex;
}

bool tokenMatches(std::string_view token, std::string_view storedHash) {
  const std::string presented = tokenHash(token);
  // sodium_memcmp reads the same number of bytes from both sides, so the lengths must agree first.
  // An empty stored hash matches nothing.
  if (presented.size() != storedHash.size()) return false;
  return sodium_memcmp(presented.data(), storedHash.data(), presented.size()) == 0;
}

bool looksLikePlayerId(std::string_view text) {
  return isHex(text, 16);
}

bool looksLikeToken(std::string_view text) {
  return isHex(text, 64);
}

bool looksLikeShareId(std::string_view text) {
  return isHex(text, 16);
}

}  // namespace services::server::secrets
