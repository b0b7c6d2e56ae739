/*
 * Converts messages between structs and JSON text, and score queries between a struct and URL
 * parameters. Going in, decode parses the body and hands the object to the read specialisation for
 * its type, which picks out fields through small checked getters. A getter throws DecodeError at
 * the first wrong field, and decode turns that into the error text of the returned Decoded. Going
 * out, the encode overloads build a JSON object and dump it. Key names are spelled separately for
 * each direction and must stay the same in both.
 */
#include "services/protocol/Messages.h"

#include <sodium.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace services::protocol {
namespace {

using nlohmann::json;

// Thrown while decoding; names the field that was wrong.
struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The reference points into `object`, so it holds only while the parsed document lives; decode
// keeps that alive until read returns. A field present as null counts as found and fails the
// caller's type check instead.
const json& field(const json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end()) throw DecodeError(std::string("missing field \"") + name + "\"");
  return *found;
}

// The limit is inclusive and counts UTF-8 bytes after JSON escapes are resolved, not characters:
// "é" takes two.
std::string text(const json& object, const char* name, std::size_t maxBytes) {
  const json& value = field(object, name);
  if (!value.is_string()) throw DecodeError(std::string("\"") + name + "\" must be a string");
  std::string result = value.get<std::string>();
  if (result.size() > maxBytes) {
    throw DecodeError(std::string("\"") + name + "\" is longer than " + std::to_string(maxBytes) +
                      " bytes");
  }
  return result;
}

// Only absence gives the empty string; a field that is present but null or of another type still
// throws.
std::string optionalText(const json& object, const char* name, std::size_t maxBytes) {
  return object.contains(name) ? text(object, name, maxBytes) : std::string();
}

std::int64_t wholeNumber(const json& object, const char* name) {
  const json& value = field(object, name);
  if (!value.is_number_integer()) {
    throw DecodeError(std::string("\"") + name + "\" must be a whole number");
  }
  // The parser stores non-negative integers as unsigned, so 9223372036854775808 passes the test
  // above, yet would turn negative in the conversion below.
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    throw DecodeError(std::string("\"") + name + "\" is out of range");
  }
  return value.get<std::int64_t>();
}

// Whole numbers are accepted too and converted to double.
double number(const json& object, const char* name) {
  const json& value = field(object, name);
  if (!value.is_number()) throw DecodeError(std::string("\"") + name + "\" must be a number");
  const double result = value.get<double>();
  if (!std::isfinite(result)) throw DecodeError(std::string("\"") + name + "\" must be finite");
  return result;
}

// Checks the count before the caller walks the items; the type of each item is left to the caller.
const json& array(const json& object, const char* name, std::size_t maxItems) {
  const json& value = field(object, name);
  if (!value.is_array()) throw DecodeError(std::string("\"") + name + "\" must be an array");
  if (value.size() > maxItems) {
    throw DecodeError(std::string("\"") + name + "\" has more than " + std::to_string(maxItems) +
                      " items");
  }
  return value;
}

// Also the limit for invite codes and share ids, not just player ids.
constexpr std::size_t kMaxIdBytes = 64;
constexpr std::size_t kMaxListItems = 10000;

json toJson(const Profile& value) {
  return {{"id", value.id}, {"name", value.name}};
}
Profile profileFrom(const json& object) {
  return {text(object, "id", kMaxIdBytes), text(object, "name", kMaxNameBytes)};
}

json toJson(const Account& value) {
  return {{"id", value.id},
          {"name", value.name},
          {"inviteCode", value.inviteCode},
          {"logins", value.logins}};
}
Account accountFrom(const json& object) {
  Account account{text(object, "id", kMaxIdBytes),
                  text(object, "name", kMaxNameBytes),
                  text(object, "inviteCode", kMaxIdBytes),
                  {}};
  for (const json& login : array(object, "logins", 16)) {
    if (!login.is_string()) throw DecodeError("\"logins\" must hold strings");
    account.logins.push_back(login.get<std::string>());
  }
  return account;
}

// The object check gives an error naming the list; without it a stray number in the list would be
// reported as a missing "id".
std::vector<Profile> profilesFrom(const json& object, const char* name) {
  std::vector<Profile> profiles;
  for (const json& item : array(object, name, kMaxListItems)) {
    if (!item.is_object()) throw DecodeError(std::string("\"") + name + "\" must hold objects");
    profiles.push_back(profileFrom(item));
  }
  return profiles;
}

// Starts from an explicit array so that an empty list is written as [] and not as null, which
// array() would refuse.
json toJson(const std::vector<Profile>& profiles) {
  json list = json::array();
  for (const Profile& profile : profiles) list.push_back(toJson(profile));
  return list;
}

// The length libsodium reports includes a terminating NUL: 5 bytes need 8 characters, so 9 are
// allocated and the string is cut back to 8.
std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// Every 4 characters yield at most 3 bytes, and the extra 3 cover an incomplete last group: 8
// characters get room for 9 bytes and fill at most 6. With no ignore list and no end pointer
// passed, blanks, line breaks or trailing characters make the whole text fail.
std::string fromBase64(const std::string& encoded, const char* name) {
  std::string out(encoded.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), encoded.data(),
                        encoded.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    throw DecodeError(std::string("\"") + name + "\" is not base64");
  }
  // Cuts the estimate down to the bytes really written; otherwise the picture would end in padding
  // zeros.
  out.resize(length);
  return out;
}

// Each message's reading, in one place per type.
template <class T>
T read(const json& object);

// The primary template has no body, so a message type without a specialisation here fails at link
// time, not at run time.
template <>
Profile read(const json& o) {
  return profileFrom(o);
}
template <>
Account read(const json& o) {
  return accountFrom(o);
}
template <>
NewPlayerRequest read(const json& o) {
  return {optionalText(o, "name", kMaxNameBytes)};
}
template <>
NewPlayerReply read(const json& o) {
  return {accountFrom(field(o, "account")), text(o, "token", 128)};
}
template <>
FriendRequest read(const json& o) {
  FriendRequest request{optionalText(o, "playerId", kMaxIdBytes),
                        optionalText(o, "inviteCode", kMaxIdBytes)};
  // Equal emptiness means both are given or neither is. An absent field reads as empty, so an
  // explicit "" counts as not given.
  if (request.playerId.empty() == request.inviteCode.empty()) {
    throw DecodeError("name a friend by exactly one of \"playerId\" and \"inviteCode\"");
  }
  return request;
}
template <>
FriendsReply read(const json& o) {
  return {profilesFrom(o, "friends")};
}
template <>
ScoresPage read(const json& o) {
  // A missing "next" reads as the empty token, the same as on a last page.
  ScoresPage page{wholeNumber(o, "approxCount"), {}, optionalText(o, "next", 256)};
  for (const json& row : array(o, "rows", kMaxListItems)) {
    if (!row.is_object()) throw DecodeError("\"rows\" must hold objects");
    page.rows.push_back(
        {text(row, "playerId", kMaxIdBytes), wholeNumber(row, "value"), wholeNumber(row, "rank")});
  }
  return page;
}
template <>
UsersRequest read(const json& o) {
  UsersRequest request;
  for (const json& id : array(o, "ids", kMaxLookupIds)) {
    // Type and length are tested together, by reference, so an overlong id is turned away before
    // it is copied. An empty list is accepted.
    if (!id.is_string() || id.get_ref<const std::string&>().size() > kMaxIdBytes) {
      throw DecodeError("\"ids\" must hold player ids");
    }
    request.ids.push_back(id.get<std::string>());
  }
  return request;
}
template <>
UsersReply read(const json& o) {
  return {profilesFrom(o, "users")};
}
template <>
ScoreReport read(const json& o) {
  // Checks form only: a negative value or duration decodes. Weighing the value against a board's
  // ceiling is the job of implausibility in Boards.cpp.
  return {text(o, "playerId", kMaxIdBytes), wholeNumber(o, "value"), number(o, "seconds")};
}
template <>
ScoreReportReply read(const json& o) {
  return {wholeNumber(o, "best")};
}
template <>
SocialLoginRequest read(const json& o) {
  return {optionalText(o, "name", kMaxNameBytes)};
}
template <>
ShareRequest read(const json& o) {
  ShareRequest request{text(o, "text", kMaxShareTextBytes),
                       fromBase64(text(o, "png", kMaxShareBodyBytes), "png")};
  // The text limit alone is not enough: its 2800298 characters leave room for other fields and can
  // decode to about 2100000 bytes, above the picture's 2097152.
  if (request.png.size() > kMaxShareImageBytes) throw DecodeError("\"png\" is too large");
  return request;
}
template <>
ShareReply read(const json& o) {
  return {text(o, "id", kMaxIdBytes), text(o, "url", 2048)};
}
template <>
ErrorReply read(const json& o) {
  return {text(o, "error", 64), text(o, "message", 1024)};
}

}  // namespace

// As with the other overloads, strings must be valid UTF-8, because dump throws on anything else.
std::string encode(const Profile& value) {
  return toJson(value).dump();
}
std::string encode(const Account& value) {
  return toJson(value).dump();
}
std::string encode(const NewPlayerRequest& value) {
  // The doubled braces make a list holding one key and value pair, which the library turns into an
  // object; single braces would give a two-item array.
  return json{{"name", value.name}}.dump();
}
std::string encode(const NewPlayerReply& value) {
  return json{{"account", toJson(value.account)}, {"token", value.token}}.dump();
}
// Writes just the fields that are filled. A request with both or neither set still encodes, but
// decode refuses the result.
std::string encode(const FriendRequest& value) {
  json object = json::object();
  if (!value.playerId.empty()) object["playerId"] = value.playerId;
  if (!value.inviteCode.empty()) object["inviteCode"] = value.inviteCode;
  return object.dump();
}
std::string encode(const FriendsReply& value) {
  return json{{"friends", toJson(value.friends)}}.dump();
}
std::string encode(const ScoresPage& value) {
  json rows = json::array();
  for (const ScoreRow& row : value.rows) {
    rows.push_back({{"playerId", row.playerId}, {"value", row.value}, {"rank", row.rank}});
  }
  return json{{"approxCount", value.approxCount}, {"rows", rows}, {"next", value.next}}.dump();
}
std::string encode(const UsersRequest& value) {
  return json{{"ids", value.ids}}.dump();
}
std::string encode(const UsersReply& value) {
  return json{{"users", toJson(value.users)}}.dump();
}
// JSON has no NaN or infinity: the library writes such seconds as null, which number() refuses on
// reading.
std::string encode(const ScoreReport& value) {
  return json{{"playerId", value.playerId}, {"value", value.value}, {"seconds", value.seconds}}
      .dump();
}
std::string encode(const ScoreReportReply& value) {
  return json{{"best", value.best}}.dump();
}
std::string encode(const SocialLoginRequest& value) {
  return json{{"name", value.name}}.dump();
}
std::string encode(const ShareRequest& value) {
  // Raw picture bytes are not valid UTF-8 text, hence base64, which makes them a third longer.
  return json{{"text", value.text}, {"png", base64(value.png)}}.dump();
}
std::string encode(const ShareReply& value) {
  return json{{"id", value.id}, {"url", value.url}}.dump();
}
std::string encode(const ErrorReply& value) {
  return json{{"error", value.error}, {"message", value.message}}.dump();
}

// The value is assigned only after read has returned, so a failure leaves it empty and never half
// filled. Malformed text arrives as the library's own exception and gets the "not JSON" prefix,
// while a body such as [] parses and fails the object check.
template <class T>
Decoded<T> decode(std::string_view body) {
  Decoded<T> decoded;
  try {
    const json object = json::parse(body);
    if (!object.is_object()) throw DecodeError("the body must be a JSON object");
    decoded.value = read<T>(object);
  } catch (const json::exception& e) {
    decoded.error = std::string("not JSON: ") + e.what();
  } catch (const DecodeError& e) {
    decoded.error = e.what();
  }
  return decoded;
}

// The template's body is in this file, so other files can link only against the types instantiated
// here. A new message needs a read specialisation and a line in this list.
template Decoded<Profile> decode(std::string_view);
template Decoded<Account> decode(std::string_view);
template Decoded<NewPlayerRequest> decode(std::string_view);
template Decoded<NewPlayerReply> decode(std::string_view);
template Decoded<FriendRequest> decode(std::string_view);
template Decoded<FriendsReply> decode(std::string_view);
template Decoded<ScoresPage> decode(std::string_view);
template Decoded<UsersRequest> decode(std::string_view);
template Decoded<UsersReply> decode(std::string_view);
template Decoded<ScoreReport> decode(std::string_view);
template Decoded<ScoreReportReply> decode(std::string_view);
template Decoded<SocialLoginRequest> decode(std::string_view);
template Decoded<ShareRequest> decode(std::string_view);
template Decoded<ShareReply> decode(std::string_view);
template Decoded<ErrorReply> decode(std::string_view);

// The board is left out because it travels in the path; scoresQueryFrom takes it as a separate
// argument.
QueryParameters toParameters(const ScoresQuery& query) {
  return {{"start", query.start == PageStart::Top ? "top" : "player"},
          {"rows", std::to_string(query.rows)},
          {"collection", query.collection == Collection::Friends ? "friends" : "public"}};
}

// Unlike the JSON messages, absent parameters take defaults, which match those of ScoresQuery. If
// a parameter is repeated, just one of its values is looked at.
Decoded<ScoresQuery> scoresQueryFrom(std::string_view board, const QueryParameters& parameters) {
  Decoded<ScoresQuery> decoded;
  ScoresQuery query;
  query.board = std::string(board);
  auto get = [&](const char* name, const char* fallback) {
    const auto found = parameters.find(name);
    return found == parameters.end() ? std::string(fallback) : found->second;
  };
  const std::string start = get("start", "player");
  const std::string collection = get("collection", "public");
  const std::string rows = get("rows", "25");
  if (start != "player" && start != "top") {
    decoded.error = "\"start\" must be \"player\" or \"top\"";
    return decoded;
  }
  if (collection != "friends" && collection != "public") {
    decoded.error = "\"collection\" must be \"friends\" or \"public\"";
    return decoded;
  }
  std::size_t used = 0;
  int count = 0;
  try {
    count = std::stoi(rows, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // Comparing `used` with the length refuses "25x", where stoi stops after two characters. Text
  // that is no number, or overflows int, throws and leaves 0 used; for an empty string that equals
  // the length, but the count is still 0 and fails the range.
  if (used != rows.size() || count < 1 || count > kMaxRows) {
    decoded.error = "\"rows\" must be a whole number from 1 to " + std::to_string(kMaxRows);
    return decoded;
  }
  query.start = start == "top" ? PageStart::Top : PageStart::CentredOnPlayer;
  query.collection = collection == "friends" ? Collection::Friends : Collection::Public;
  query.rows = count;
  decoded.value = query;
  return decoded;
}

bool isValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  for (const char c : name) {
    // Where char is signed, the bytes of "é" (0xC3 0xA9) would be negative and count as control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

}  // namespace services::protocol
