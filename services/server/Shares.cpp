/*
 * Stores shared runs in Redis and reads them back. Each share is a hash under its random id, with
 * the picture in a separate key so that the text can be read without loading it.
 */
#include "services/server/Shares.h"

#include "services/server/Keys.h"
#include "services/server/Secrets.h"

namespace services::server {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

}  // namespace

bool Shares::isPng(std::string_view bytes) {
  return bytes.starts_with(kPngSignature);
}

std::string Shares::create(std::string_view playerId, std::string_view text, std::string_view png) {
  auto redis = redis_.lease();
  // The name is copied into the share, so find() needs no player lookup. A player without one gets
  // an empty name.
  const std::string name =
      redis->command({"HGET", keys::player(playerId), keys::kName}).optionalText().value_or("");
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string id = secrets::newShareId();
    // HSETNX claims the id atomically: 0 means another share already has it, so a new id is tried.
    if (redis->command({"HSETNX", keys::share(id), "player", playerId}).integer() == 0) continue;
    redis->append(
        {"HSET", keys::share(id), "name", name, "text", text, "picture", png.empty() ? "0" : "1"});
    if (!png.empty()) redis->append({"SET", keys::sharePicture(id), png});
    // Replies must be read in the order queued, one for each command sent.
    redis->next();
    if (!png.empty()) redis->next();
    return id;
  }
  throw RedisError("no free share id after several tries");
}

std::optional<Shares::Share> Shares::find(std::string_view shareId, bool withPicture) {
  auto redis = redis_.lease();
  redis->append({"HMGET", keys::share(shareId), "name", "text", "picture"});
  if (withPicture) redis->append({"GET", keys::sharePicture(shareId)});
  auto fields = redis->next();
  // Read before the missing-share return below, as an unread reply would cost the pool this
  // connection.
  auto picture = withPicture ? std::optional<RedisReply>(redis->next()) : std::nullopt;
  const auto text = fields.optionalTextAt(1);
  // A share that was claimed but never filled in has no text and counts as missing.
  if (!text) return std::nullopt;
  // Shares made before pictures were optional have no flag and always a picture.
  Share share{fields.optionalTextAt(0).value_or(""),
              *text,
              fields.optionalTextAt(2).value_or("1") == "1",
              {}};
  if (picture) {
    auto png = picture->optionalText();
    // Asking for the picture of a share that has none yields nothing, even though its text exists.
    if (!png) return std::nullopt;
    share.png = std::move(*png);
  }
  return share;
}

}  // namespace services::server
