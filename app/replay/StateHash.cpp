/*
 * Reduces the running game to five 32-bit digests and a few readable values, and converts the
 * digests to and from text. hashState() gives each part a Digest of its own, so a mismatch can be
 * traced to one part. One helper per part feeds that digest and, on the way, sets the plain values
 * that describe() prints. The order and width of what is fed in are part of the result: adding,
 * dropping or moving one value makes earlier recorded hashes of that part stop matching.
 */
#include "app/replay/StateHash.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/PlayerData.h"
#include "engine/storage/Statement.h"
#include "game/common/Tags.h"
#include "game/run/LevelRuntime.h"
#include "game/run/PlayerController.h"

namespace kv::app {
namespace {

// FNV-1a over the bytes of exact values; floats go in by their bits, so that the smallest
// difference shows.
class Digest {
 public:
  // Each byte is mixed into the result of those before it, so order matters. The multiplication
  // wraps modulo 2^64, which is well defined for unsigned integers.
  void bytes(const void* data, std::size_t size) {
    const auto* byte = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value_ = (value_ ^ byte[i]) * 0x100000001b3ULL;
    }
  }
  void number(std::uint64_t n) { bytes(&n, sizeof n); }
  // Widened to eight bytes: 1.0f goes in as 0x3f800000. Since bits are compared and not values,
  // 0.0f and -0.0f count as different.
  void number(float f) { number(std::uint64_t{std::bit_cast<std::uint32_t>(f)}); }
  void number(double d) { number(std::bit_cast<std::uint64_t>(d)); }
  // The length goes in first so that neighbouring texts cannot run together: "ab", "c" and "a",
  // "bc" hold the same bytes but give different digests.
  void text(std::string_view s) {
    number(std::uint64_t{s.size()});
    bytes(s.data(), s.size());
  }
  void vector(const Vec3& v) {
    number(v.x);
    number(v.y);
    number(v.z);
  }
  void rotation(const Quat& q) {
    number(q.w);
    number(q.x);
    number(q.y);
    number(q.z);
  }
  // Folded to 32 bits: enough to tell runs apart, short enough to read.
  std::uint32_t folded() const { return static_cast<std::uint32_t>(value_ ^ (value_ >> 32)); }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// The flag goes in even without a ship, when it is the only thing fed and shipPosition keeps its
// default.
void hashShip(const World& world, StateHash& hash, Digest& digest) {
  const SceneObject* ship = world.findWithTag(game::tags::Player);
  hash.hasShip = ship != nullptr;
  digest.number(std::uint64_t{hash.hasShip});
  if (!ship) return;
  hash.shipPosition = ship->transform().position();
  digest.vector(hash.shipPosition);
  digest.rotation(ship->transform().rotation());
}

// The digest depends on the order of the walk: the same objects visited in another order count as
// a difference. The total goes in last because it is known only after the walk.
void hashObjects(const World& world, StateHash& hash, Digest& digest) {
  world.forEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    ++hash.objects;
    const Transform& transform = object.transform();
    digest.text(object.name().str());
    digest.vector(transform.position());
    digest.rotation(transform.rotation());
    digest.vector(transform.lossyScale());
  });
  digest.number(static_cast<std::uint64_t>(hash.objects));
}

void hashRun(StateHash& hash, Digest& digest) {
  using game::PlayerController;
  // Rounded only for the message. A score of 1199.6 prints as 1200 while the digest below takes
  // the unrounded value, so two states can print the same score and still differ.
  hash.score = std::llround(PlayerController::totalScore);
  // The casts choose the integer overload; a plain int would be ambiguous between the integer,
  // float and double ones.
  digest.number(static_cast<std::uint64_t>(PlayerController::coinsCollected));
  digest.number(PlayerController::totalDistanceTravelled);
  digest.number(PlayerController::totalDistanceTravelledWithoutBoosting);
  digest.number(PlayerController::totalScore);
  digest.number(static_cast<std::uint64_t>(PlayerController::totalKills));
  digest.number(PlayerController::boostTank);
  digest.number(std::uint64_t{PlayerController::CanBoost});
  digest.number(std::uint64_t{PlayerController::hasBoosted});
  digest.number(static_cast<std::uint64_t>(game::LevelRuntime::currentSector));
  digest.number(Time::time());
  digest.number(Time::timeScale());
}

void hashRandom(StateHash& hash, Digest& digest) {
  for (const std::uint64_t word : Random::state()) digest.number(word);
  hash.draws = Random::draws();
  digest.number(hash.draws);
}

// Every row of a query, each column as it reads (integers and texts; reals by their bits).
void hashRows(Database& database, std::string_view sql, Digest& digest) {
  Statement rows = database.prepare(sql);
  while (rows.step()) {
    for (int column = 0; column < 3; ++column) {
      switch (rows.columnType(column)) {
        case Statement::ColumnType::Integer:
          // A negative integer wraps to a large unsigned one, so different integers stay
          // different.
          digest.number(static_cast<std::uint64_t>(rows.columnInt(column)));
          break;
        case Statement::ColumnType::Float:
          digest.number(rows.columnDouble(column));
          break;
        case Statement::ColumnType::Null:
          break;
        default:
          digest.text(rows.columnText(column));
          break;
      }
    }
  }
}

// Strings go in with their length, floats by their bits, and the other alternatives as integers,
// true as 1. A new alternative that cannot be cast to an integer fails to compile here.
void hashSetting(const SettingValue& value, Digest& digest) {
  std::visit(
      [&digest](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          digest.text(v);
        } else if constexpr (std::is_same_v<T, float>) {
          digest.number(v);
        } else {
          digest.number(static_cast<std::uint64_t>(v));
        }
      },
      value);
}

void hashStores(PlayerData& data, StateHash& hash, Digest& digest) {
  Database& database = data.database();
  // If reading fails partway, what was already fed stays in the digest, the error text follows it,
  // and coins stays 0.
  try {
    // SQL promises no row order without ORDER BY, and the digest depends on order, so each query
    // that returns several rows sorts them.
    hashRows(database, "SELECT key, type, value FROM settings ORDER BY key", digest);
    // Sealed values differ with every write and key; what they hold is compared instead.
    Statement keys = database.prepare("SELECT key FROM secure_settings ORDER BY key");
    while (keys.step()) {
      const std::string key = keys.columnText(0);
      // Fed before the lookup, so a key for which find() gives nothing still counts by its name.
      digest.text(key);
      if (const std::optional<SettingValue> value = data.secureSettings().find(key)) {
        hashSetting(*value, digest);
      }
    }
    hashRows(database, "SELECT item_id, balance FROM inventory_balances ORDER BY item_id", digest);
    hashRows(database, "SELECT category, item_id FROM inventory_equipped ORDER BY category",
             digest);
    // Only for the message, since the balance is already in the digest through the query over all
    // balances. Without such a row coins stays 0.
    Statement coins =
        database.prepare("SELECT balance FROM inventory_balances WHERE item_id = 'coin_currency'");
    if (coins.step()) hash.coins = coins.columnInt(0);
  } catch (const DatabaseError& error) {
    // A store that cannot be read is a state of its own, the same for both runs or not.
    digest.text(error.what());
  }
}

std::string vectorText(const Vec3& v) {
  // Values near the limit of float need more room than this; snprintf then cuts the text to 95
  // characters instead of overrunning.
  char text[96];
  std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", static_cast<double>(v.x),
                static_cast<double>(v.y), static_cast<double>(v.z));
  return text;
}

}  // namespace

// Each part is padded to eight digits, 0x1f becoming "0000001f", because fromHex() cuts the text
// at fixed places. The buffer holds those eight and the terminating null.
std::string StateHash::hex() const {
  std::string text;
  char digits[9];
  for (const std::uint32_t part : parts) {
    std::snprintf(digits, sizeof digits, "%08x", part);
    text += digits;
  }
  return text;
}

// Fills only the digests. The readable values keep their defaults, so describe() on the result
// tells nothing about the state that was recorded.
std::optional<StateHash> StateHash::fromHex(std::string_view text) {
  if (text.size() != static_cast<std::size_t>(kHexDigits)) return std::nullopt;
  StateHash hash;
  for (int part = 0; part < kPartCount; ++part) {
    const char* begin = text.data() + 8 * part;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(begin, begin + 8, value, 16);
    // from_chars also succeeds when it stops early: "12zz4567" gives 0x12 after two characters.
    // Comparing the end pointer rejects that, and a "0x" prefix too.
    if (error != std::errc() || end != begin + 8) return std::nullopt;
    hash.parts[static_cast<std::size_t>(part)] = value;
  }
  return hash;
}

// There is no default case, so a compiler that checks enum switches can point out a new part that
// has no name yet.
std::string_view StateHash::partName(Part part) {
  switch (part) {
    case Ship:
      return "ship position";
    case Objects:
      return "objects alive";
    case Run:
      return "run statistics and score";
    case RandomSource:
      return "random draws";
    case Stores:
      return "stored data and balances";
    case kPartCount:
      break;
  }
  return "";
}

// Shows less than the digest covers: a ship that only turned, or moved by less than the three
// printed decimals, can read the same in both runs.
std::string StateHash::describe(Part part) const {
  switch (part) {
    case Ship:
      return hasShip ? "ship at " + vectorText(shipPosition) : "no ship";
    case Objects:
      return std::to_string(objects) + " objects";
    case Run:
      return "score " + std::to_string(score);
    case RandomSource:
      return std::to_string(draws) + " draws";
    case Stores:
      return std::to_string(coins) + " coins";
    case kPartCount:
      break;
  }
  return "";
}

std::string StateHash::describeAll() const {
  std::string text;
  for (int part = 0; part < kPartCount; ++part) {
    text += text.empty() ? "" : ", ";
    text += describe(static_cast<Part>(part));
  }
  return text;
}

StateHash hashState(const World& world, PlayerData& data) {
  StateHash hash;
  Digest ship, objects, run, random, stores;
  hashShip(world, hash, ship);
  hashObjects(world, hash, objects);
  hashRun(hash, run);
  hashRandom(hash, random);
  hashStores(data, hash, stores);
  // Must follow the order of the Part enum, which ties each position in the array to its name and
  // description.
  hash.parts = {ship.folded(), objects.folded(), run.folded(), random.folded(), stores.folded()};
  return hash;
}

}  // namespace kv::app
