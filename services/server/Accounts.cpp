/*
 * Keeps player accounts in Redis: one hash per player with name, token hash, invite code and a
 * field per social login, plus one key per invite code that leads back to the player's id. create
 * reserves both keys before it fills in the hash; the other methods then work from a player id or
 * an invite code. Connections are leased from the shared pool for the length of a call.
 */
#include "services/server/Accounts.h"

#include <array>

#include "services/server/Keys.h"
#include "services/server/Secrets.h"

namespace services::server {
namespace {

constexpr std::array<std::string_view, 3> kProviders{"Twitter", "Facebook", "Google"};
// Tries for the id and, counted separately, for the invite code.
constexpr int kAttempts = 8;

}  // namespace

// The match is exact, case included: "twitter" is not a provider.
bool Accounts::isProvider(std::string_view provider) {
  for (std::string_view known : kProviders) {
    if (known == provider) return true;
  }
  return false;
}

protocol::NewPlayerReply Accounts::create(std::string_view name) {
  auto redis = redis_.lease();
  protocol::NewPlayerReply reply;
  // Ids and codes are random; a clash is astronomically rare but must never merge two players.
  for (int attempt = 0; attempt < kAttempts && reply.account.id.empty(); ++attempt) {
    const std::string id = secrets::newPlayerId();
    // HSETNX answers 1 only to the caller that sets the field first, so two calls drawing the same
    // id cannot both keep it. The "-" holds the place until the final HSET.
    if (redis->command({"HSETNX", keys::player(id), keys::kName, "-"}).integer() == 1) {
      reply.account.id = id;
    }
  }
  for (int attempt = 0; attempt < kAttempts && reply.account.inviteCode.empty(); ++attempt) {
    const std::string code = secrets::newInviteCode();
    // With NX, SET answers nil when the code is taken, and the loop draws another.
    if (!redis->command({"SET", keys::invite(code), reply.account.id, "NX"}).isNil()) {
      reply.account.inviteCode = code;
    }
  }
  if (reply.account.id.empty() || reply.account.inviteCode.empty()) {
    throw RedisError("no free player id or invite code after several tries");
  }
  // An unnamed player with code 7KQ2MXWB becomes "Pilot 7KQ2".
  reply.account.name =
      name.empty() ? "Pilot " + reply.account.inviteCode.substr(0, 4) : std::string(name);
  reply.token = secrets::newToken();
  // Until this write the record has no token hash, so authenticate refuses the id.
  redis->command({"HSET", keys::player(reply.account.id), keys::kName, reply.account.name,
                  keys::kTokenHash, secrets::tokenHash(reply.token), keys::kInvite,
                  reply.account.inviteCode});
  return reply;
}

bool Accounts::authenticate(std::string_view playerId, std::string_view token) {
  auto stored = redis_.lease()->command({"HGET", keys::player(playerId), keys::kTokenHash});
  const auto hash = stored.optionalText();
  return hash && secrets::tokenMatches(token, *hash);
}

std::optional<protocol::Account> Accounts::account(std::string_view playerId) {
  auto fields = redis_.lease()->command({"HGETALL", keys::player(playerId)});
  if (fields.size() == 0) return std::nullopt;
  protocol::Account account;
  account.id = std::string(playerId);
  // HGETALL answers a flat list, field then value, hence the step of two.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    const std::string field = fields.textAt(i);
    if (field == keys::kName) {
      account.name = fields.textAt(i + 1);
    } else if (field == keys::kInvite) {
      account.inviteCode = fields.textAt(i + 1);
    } else if (field.starts_with(keys::kLoginPrefix)) {
      account.logins.push_back(field.substr(keys::kLoginPrefix.size()));
    }
  }
  return account;
}

std::vector<protocol::Profile> Accounts::profiles(const std::vector<std::string>& ids) {
  std::vector<protocol::Profile> found;
  if (ids.empty()) return found;
  auto redis = redis_.lease();
  // Queues every lookup before reading a reply, saving a round trip per id. Replies come in
  // command order, so the second loop must call next exactly once per id, found or not.
  for (const std::string& id : ids) redis->append({"HGET", keys::player(id), keys::kName});
  for (const std::string& id : ids) {
    if (auto name = redis->next().optionalText()) found.push_back({id, *name});
  }
  return found;
}

bool Accounts::exists(std::string_view playerId) {
  return redis_.lease()->command({"EXISTS", keys::player(playerId)}).integer() == 1;
}

std::optional<std::string> Accounts::playerWithInvite(std::string_view inviteCode) {
  return redis_.lease()->command({"GET", keys::invite(inviteCode)}).optionalText();
}

// HSET creates a missing hash, so the caller must pass an existing player.
void Accounts::logIn(std::string_view playerId, std::string_view provider, std::string_view name) {
  const std::string field = std::string(keys::kLoginPrefix) + std::string(provider);
  auto redis = redis_.lease();
  if (name.empty()) {
    redis->command({"HSET", keys::player(playerId), field, "1"});
  } else {
    redis->command({"HSET", keys::player(playerId), field, "1", keys::kName, name});
  }
}

// Removing an absent login changes nothing, and a name set by logIn stays.
void Accounts::logOut(std::string_view playerId, std::string_view provider) {
  const std::string field = std::string(keys::kLoginPrefix) + std::string(provider);
  redis_.lease()->command({"HDEL", keys::player(playerId), field});
}

}  // namespace services::server
