#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The requests and replies of the leaderboard service, and their JSON. Decoding is strict: a
// missing field, a field of the wrong type (a fraction where a whole number belongs included), a
// text beyond its limit or a body that is not JSON is an error naming the field, never a default.
namespace services::protocol {

// ---- limits -------------------------------------------------------------------------------
constexpr std::size_t kMaxNameBytes = 32;
constexpr int kMaxRows = 100;
constexpr std::size_t kMaxLookupIds = 100;
constexpr std::size_t kMaxShareTextBytes = 280;
constexpr std::size_t kMaxShareImageBytes = 2 * 1024 * 1024;
// Bodies beyond these are refused before they are read as JSON.
constexpr std::size_t kMaxJsonBodyBytes = 16 * 1024;
constexpr std::size_t kMaxShareBodyBytes = kMaxShareImageBytes * 4 / 3 + 4096;

// Invite codes: this many characters of this alphabet (no 0/O, 1/I/L: read aloud and typed by
// hand without doubt).
constexpr std::string_view kInviteCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr std::size_t kInviteCodeLength = 8;

// ---- what the service keeps -----------------------------------------------------------------
struct Profile {
  std::string id;
  std::string name;
};

// The signed-in player's own view of their account.
struct Account {
  std::string id;
  std::string name;
  std::string inviteCode;
  // The social providers ("Twitter", "Facebook", "Google") the player is logged in to.
  std::vector<std::string> logins;
};

// ---- requests and replies -----------------------------------------------------------------
struct NewPlayerRequest {
  std::string name;  // may be empty: the service names the player
};
struct NewPlayerReply {
  Account account;
  std::string token;  // the player's secret, shown once; the service keeps only its hash
};

// Adds or removes a friend named by id or by invite code (exactly one of them).
struct FriendRequest {
  std::string playerId;
  std::string inviteCode;
};
struct FriendsReply {
  std::vector<Profile> friends;
};

enum class PageStart { CentredOnPlayer, Top };
enum class Collection { Friends, Public };

struct ScoresQuery {
  std::string board;
  PageStart start = PageStart::CentredOnPlayer;
  int rows = 25;
  Collection collection = Collection::Public;
};
struct ScoreRow {
  std::string playerId;
  std::int64_t value = 0;
  std::int64_t rank = 0;  // 1 is the best
};
struct ScoresPage {
  std::int64_t approxCount = 0;
  std::vector<ScoreRow> rows;
  std::string next;  // the token of the page after this one; empty on the last page
};

struct UsersRequest {
  std::vector<std::string> ids;
};
struct UsersReply {
  std::vector<Profile> users;  // the ones found, in the order asked
};

// A value for one board, earned over `seconds` of flight (the run's for a run board, all play
// for a lifetime board). The player is the signed-in one; naming another is refused.
struct ScoreReport {
  std::string playerId;
  std::int64_t value = 0;
  double seconds = 0.0;
};
struct ScoreReportReply {
  std::int64_t best = 0;  // the player's value on the board after the report
};

struct SocialLoginRequest {
  std::string name;  // the display name to be known by; empty keeps the current one
};

struct ShareRequest {
  std::string text;
  std::string png;  // the picture's bytes (base64 in JSON)
};
struct ShareReply {
  std::string id;
  std::string url;
};

struct ErrorReply {
  std::string error;    // a short code: "bad_request", "unauthorised", ...
  std::string message;  // what was wrong, for the log
};

// ---- JSON ---------------------------------------------------------------------------------
template <class T>
struct Decoded {
  std::optional<T> value;
  std::string error;
  explicit operator bool() const { return value.has_value(); }
};

std::string encode(const Profile& value);
std::string encode(const Account& value);
std::string encode(const NewPlayerRequest& value);
std::string encode(const NewPlayerReply& value);
std::string encode(const FriendRequest& value);
std::string encode(const FriendsReply& value);
std::string encode(const ScoresPage& value);
std::string encode(const UsersRequest& value);
std::string encode(const UsersReply& value);
std::string encode(const ScoreReport& value);
std::string encode(const ScoreReportReply& value);
std::string encode(const SocialLoginRequest& value);
std::string encode(const ShareRequest& value);
std::string encode(const ShareReply& value);
std::string encode(const ErrorReply& value);

template <class T>
Decoded<T> decode(std::string_view body);

// A scores query travels as URL parameters.
using QueryParameters = std::multimap<std::string, std::string>;
QueryParameters toParameters(const ScoresQuery& query);
Decoded<ScoresQuery> scoresQueryFrom(std::string_view board, const QueryParameters& parameters);

// Whether a player's display name is acceptable: 1 to kMaxNameBytes bytes, no control characters.
bool isValidName(std::string_view name);

}  // namespace services::protocol
