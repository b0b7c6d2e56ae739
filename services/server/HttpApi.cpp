/*
 * Answers the service's HTTP requests by checking them, calling the account, friend, leaderboard
 * and share stores, and writing the result as JSON, HTML or PNG. install ties each path to a
 * handler; a request passes through guarded, on most routes then asPlayer, and so reaches the
 * handler with a player id already proved. Handlers read path captures through request.matches[1],
 * so a route's pattern and its handler must change together. The stores share one Redis pool, and
 * the installed handlers hold this object's address, so it must outlive the server's use of them.
 */
#include "services/server/HttpApi.h"

#include <httplib.h>

#include <iostream>
#include <optional>

#include "services/protocol/Boards.h"
#include "services/protocol/Messages.h"
#include "services/protocol/Paths.h"
#include "services/server/Secrets.h"

namespace services::server {
namespace {

namespace protocol = services::protocol;
namespace paths = services::protocol::paths;
using httplib::Request;
using httplib::Response;

void reply(Response& response, int status, const std::string& json) {
  response.status = status;
  response.set_content(json, "application/json");
}

// Only writes the answer and does not stop the handler, so each caller has to return after it.
void refuse(Response& response, int status, std::string code, std::string message) {
  reply(response, status,
        protocol::encode(protocol::ErrorReply{std::move(code), std::move(message)}));
}

// An empty result means the refusal is already written, so callers just return. The size is tested
// before decoding, and a body of exactly `limit` bytes passes.
template <class T>
std::optional<T> decodeBody(const Request& request, Response& response,
                            std::size_t limit = protocol::kMaxJsonBodyBytes) {
  if (request.body.size() > limit) {
    refuse(response, 413, "too_large", "the body is over " + std::to_string(limit) + " bytes");
    return std::nullopt;
  }
  auto decoded = protocol::decode<T>(request.body);
  if (!decoded) refuse(response, 400, "bad_request", decoded.error);
  return decoded.value;
}

// Every handler runs inside this: a Redis failure is the service's fault, said as such, and
// nothing else escapes to the HTTP library.
template <class Handler>
httplib::Server::Handler guarded(Handler handler) {
  // The handler is copied into the closure because the library calls it long after install has
  // returned.
  return [handler](const Request& request, Response& response) {
    try {
      handler(request, response);
    } catch (const RedisError& e) {
      // The error's detail goes to the log only. refuse then replaces any status and body the
      // handler had already set.
      std::cerr << "kavorel-services: " << request.method << " " << request.path << ": " << e.what()
                << "\n";
      refuse(response, 503, "unavailable", "the leaderboard store is unavailable");
    }
  };
}

// Works in one pass, so the ampersands it adds are not escaped again: a<b becomes a&lt;b. Quotes
// are covered because the result also goes inside attributes. Bytes of multi-byte UTF-8 characters
// match no case and pass unchanged.
std::string escapeHtml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

HttpApi::HttpApi(RedisPool& redis, std::string publicUrl, int requestsPerMinute)
    : redis_(redis),
      publicUrl_(std::move(publicUrl)),
      accounts_(redis),
      friends_(redis),
      boards_(redis),
      shares_(redis),
      limiter_(redis, requestsPerMinute) {}

// Checks the header, then the token, then the rate, and calls the handler at most once, before
// returning. Since the limiter comes after the token check, requests with a wrong token do not use
// up the player's allowance.
template <class Handler>
void HttpApi::asPlayer(const Request& request, Response& response, Handler handler) {
  const std::string header = request.get_header_value("Authorization");
  // A view into `header`, which therefore has to stay a named string for the rest of the function.
  std::string_view credentials = header;
  if (!credentials.starts_with(paths::kBearer)) {
    refuse(response, 401, "unauthorised", "sign in with \"Authorization: Bearer <id>.<token>\"");
    return;
  }
  credentials.remove_prefix(paths::kBearer.size());
  // "12ab.9f" gives player "12ab" and token "9f". Without a dot the whole text is the player and
  // the token is empty; the npos test is needed because npos + 1 wraps to 0 and would make the
  // whole text the token.
  const auto dot = credentials.find('.');
  const std::string player(credentials.substr(0, dot));
  const std::string_view token =
      dot == std::string_view::npos ? std::string_view() : credentials.substr(dot + 1);
  // The shape tests come first, so malformed credentials cost no lookup. The answer does not tell
  // an unknown player from a wrong token.
  if (!secrets::looksLikePlayerId(player) || !secrets::looksLikeToken(token) ||
      !accounts_.authenticate(player, token)) {
    refuse(response, 401, "unauthorised", "unknown player or wrong token");
    return;
  }
  if (!limiter_.allow(player)) {
    response.set_header("Retry-After", std::to_string(RateLimiter::secondsLeftInWindow()));
    refuse(response, 429, "rate_limited",
           "more than " + std::to_string(limiter_.perMinute()) + " requests this minute");
    return;
  }
  handler(player);
}

void HttpApi::install(httplib::Server& server) {
  // Wraps a member that takes the id, the request and the response. Handlers with other
  // parameters, such as me and friends, are wrapped by hand below. Capturing by reference inside
  // is fine because asPlayer runs the handler before it returns.
  const auto player = [this](auto member) {
    return guarded([this, member](const Request& request, Response& response) {
      asPlayer(request, response,
               [&](const std::string& id) { (this->*member)(id, request, response); });
    });
  };
  server.Get(std::string(paths::kHealth),
             guarded([this](const Request&, Response& response) { health(response); }));
  server.Post(std::string(paths::kPlayers),
              guarded([this](const Request& request, Response& response) {
                createPlayer(request, response);
              }));
  server.Get(std::string(paths::kMe), guarded([this](const Request& request, Response& response) {
               asPlayer(request, response, [&](const std::string& id) { me(id, response); });
             }));
  // The pattern has to match the whole path, so a provider with a digit in it never reaches the
  // handler and gets the 404 for unknown paths.
  const std::string social = std::string(paths::kSocialPrefix) + "([A-Za-z]+)";
  server.Put(social, player(&HttpApi::socialLogIn));
  server.Delete(social, player(&HttpApi::socialLogOut));
  server.Get(std::string(paths::kFriends),
             guarded([this](const Request& request, Response& response) {
               asPlayer(request, response, [&](const std::string& id) { friends(id, response); });
             }));
  server.Post(std::string(paths::kFriends), player(&HttpApi::addFriend));
  server.Delete(std::string(paths::kFriends) + "/([0-9a-f]+)", player(&HttpApi::removeFriend));
  // A slash is not among the allowed characters, so a board id is always a single path segment.
  const std::string scores = R"(/v1/boards/([A-Za-z0-9._\-]+)/scores)";
  server.Get(scores, player(&HttpApi::loadScores));
  server.Post(scores, player(&HttpApi::reportScore));
  server.Get(std::string(paths::kNextScores), player(&HttpApi::nextScores));
  server.Post(
      std::string(paths::kUsersLookup), guarded([this](const Request& request, Response& response) {
        asPlayer(request, response, [&](const std::string&) { lookUpUsers(request, response); });
      }));
  server.Post(std::string(paths::kShares), player(&HttpApi::share));
  // This route and the next skip asPlayer, so a shared run opens without a token. Their order does
  // not matter: the page's pattern allows no dot and cannot take a .png path.
  server.Get(std::string(paths::kSharePagePrefix) + "([0-9a-f]+)\\.png",
             guarded([this](const Request& request, Response& response) {
               sharePicture(request, response);
             }));
  server.Get(std::string(paths::kSharePagePrefix) + "([0-9a-f]+)",
             guarded([this](const Request& request, Response& response) {
               sharePage(request, response);
             }));
  // This cap holds for all routes and equals what share allows itself; the other JSON routes apply
  // their own limit in decodeBody.
  server.set_payload_max_length(protocol::kMaxShareBodyBytes);
  // What the library answers by itself (no such path, a body over the limit) is JSON too.
  server.set_error_handler([](const Request&, Response& response) {
    // The library also calls this for errors the handlers answered themselves. A body means refuse
    // has already run, and its message must stay.
    if (!response.body.empty()) return;
    if (response.status == 404) {
      refuse(response, 404, "not_found", "no such path");
    } else if (response.status == 413) {
      refuse(response, 413, "too_large", "the body is over the service's limit");
    } else {
      refuse(response, response.status, "bad_request", "the request could not be read");
    }
  });
}

void HttpApi::createPlayer(const Request& request, Response& response) {
  // There is no player to count against yet, so the caller's address is counted. The prefix keeps
  // these counters apart from those of player ids.
  if (!limiter_.allow("address:" + request.remote_addr)) {
    response.set_header("Retry-After", std::to_string(RateLimiter::secondsLeftInWindow()));
    refuse(response, 429, "rate_limited", "too many new players from this address this minute");
    return;
  }
  protocol::NewPlayerRequest wanted;
  // The body is optional: without one, `wanted` keeps its defaults and nothing is decoded.
  if (!request.body.empty()) {
    auto decoded = decodeBody<protocol::NewPlayerRequest>(request, response);
    if (!decoded) return;
    wanted = *decoded;
  }
  // An empty name is let through on purpose, since create makes one up; only a name that was given
  // has to be valid.
  if (!wanted.name.empty() && !protocol::isValidName(wanted.name)) {
    refuse(response, 400, "bad_request", "a name is 1 to 32 bytes without control characters");
    return;
  }
  reply(response, 201, protocol::encode(accounts_.create(wanted.name)));
}

// Also ends socialLogIn and socialLogOut, so those answer with the account as read back after the
// change.
void HttpApi::me(const std::string& player, Response& response) {
  const auto account = accounts_.account(player);
  if (!account) {
    refuse(response, 404, "not_found", "no such player");
    return;
  }
  reply(response, 200, protocol::encode(*account));
}

// Provider, body and name are all checked before logIn, the only step that writes.
void HttpApi::socialLogIn(const std::string& player, const Request& request, Response& response) {
  const std::string provider = request.matches[1];
  if (!Accounts::isProvider(provider)) {
    refuse(response, 404, "not_found", "no social provider \"" + provider + "\"");
    return;
  }
  protocol::SocialLoginRequest login;
  if (!request.body.empty()) {
    auto decoded = decodeBody<protocol::SocialLoginRequest>(request, response);
    if (!decoded) return;
    login = *decoded;
  }
  if (!login.name.empty() && !protocol::isValidName(login.name)) {
    refuse(response, 400, "bad_request", "a name is 1 to 32 bytes without control characters");
    return;
  }
  accounts_.logIn(player, provider, login.name);
  me(player, response);
}

void HttpApi::socialLogOut(const std::string& player, const Request& request, Response& response) {
  const std::string provider = request.matches[1];
  if (!Accounts::isProvider(provider)) {
    refuse(response, 404, "not_found", "no social provider \"" + provider + "\"");
    return;
  }
  accounts_.logOut(player, provider);
  me(player, response);
}

// The ids come sorted from the friend store, and profiles keeps that order but drops ids that have
// no player, so the list can be shorter than the stored set.
void HttpApi::friends(const std::string& player, Response& response) {
  reply(response, 200,
        protocol::encode(protocol::FriendsReply{accounts_.profiles(friends_.of(player))}));
}

void HttpApi::addFriend(const std::string& player, const Request& request, Response& response) {
  const auto wanted = decodeBody<protocol::FriendRequest>(request, response);
  if (!wanted) return;
  std::string other = wanted->playerId;
  // An invite code wins over a player id when both are sent. The id it leads to skips the shape
  // and existence tests of the other branch.
  if (!wanted->inviteCode.empty()) {
    other = accounts_.playerWithInvite(wanted->inviteCode).value_or("");
    if (other.empty()) {
      refuse(response, 404, "not_found", "no player has invite code " + wanted->inviteCode);
      return;
    }
  } else if (!secrets::looksLikePlayerId(other) || !accounts_.exists(other)) {
    refuse(response, 404, "not_found", "no such player");
    return;
  }
  // Using one's own invite code ends in Self. TooMany comes when either of the two already has 500
  // friends, so it may be the other player who is full. Each case returns; a new value of Added
  // needs its own case or the request gets no answer here.
  switch (friends_.add(player, other)) {
    case Friends::Added::Self:
      refuse(response, 400, "bad_request", "a player cannot befriend themselves");
      return;
    case Friends::Added::TooMany:
      refuse(response, 409, "too_many_friends",
             "a player has at most " + std::to_string(Friends::kMaxFriends) + " friends");
      return;
    case Friends::Added::Yes:
      friends(player, response);
      return;
  }
}

// Removing someone who is not a friend changes nothing and still answers 200 with the current
// list, so the request can be repeated.
void HttpApi::removeFriend(const std::string& player, const Request& request, Response& response) {
  friends_.remove(player, std::string(request.matches[1]));
  friends(player, response);
}

void HttpApi::loadScores(const std::string& player, const Request& request, Response& response) {
  const std::string board = request.matches[1];
  if (!protocol::findBoard(board)) {
    refuse(response, 404, "not_found", "no board \"" + board + "\"");
    return;
  }
  const auto query = protocol::scoresQueryFrom(board, request.params);
  if (!query) {
    refuse(response, 400, "bad_request", query.error);
    return;
  }
  // Only the friends collection uses this list, so a public page is spared the extra read.
  const std::vector<std::string> friendIds =
      query.value->collection == protocol::Collection::Friends ? friends_.of(player)
                                                               : std::vector<std::string>();
  reply(response, 200, protocol::encode(boards_.page(*query.value, player, friendIds)));
}

void HttpApi::nextScores(const std::string& player, const Request& request, Response& response) {
  const std::string token = request.get_param_value("page");
  const std::string board = Leaderboards::boardOfToken(token);
  // The token settles the board, the collection and the offset; from the query's parameters only
  // the number of rows is used. A missing or unreadable token leaves `board` empty, and that error
  // is reported ahead of the query's.
  const auto query = protocol::scoresQueryFrom(board, request.params);
  if (board.empty() || !query) {
    refuse(response, 400, "bad_request", board.empty() ? "not a page token" : query.error);
    return;
  }
  // Read for public tokens too, because the collection is inside the token and is not known here.
  const std::vector<std::string> friendIds = friends_.of(player);
  // next can be dereferenced untested because it parses the token just as boardOfToken did, and a
  // non-empty board means that parse succeeded. The two must keep agreeing.
  reply(response, 200,
        protocol::encode(*boards_.next(token, query.value->rows, player, friendIds)));
}

void HttpApi::reportScore(const std::string& player, const Request& request, Response& response) {
  const std::string board = request.matches[1];
  const protocol::BoardRule* rule = protocol::findBoard(board);
  if (!rule) {
    refuse(response, 404, "not_found", "no board \"" + board + "\"");
    return;
  }
  const auto report = decodeBody<protocol::ScoreReport>(request, response);
  if (!report) return;
  // The body names a player as well, and it has to be the one the token proved.
  if (report->playerId != player) {
    refuse(response, 403, "forbidden", "a player reports only their own scores");
    return;
  }
  // The reason comes back as text, and an empty one means the score is accepted.
  if (const std::string why = protocol::implausibility(*rule, report->value, report->seconds);
      !why.empty()) {
    refuse(response, 422, "implausible", why);
    return;
  }
  // The answer carries the best score kept, not the one sent: reporting 300 over a stored 500
  // answers 500.
  reply(response, 200,
        protocol::encode(protocol::ScoreReportReply{boards_.report(board, player, report->value)}));
}

void HttpApi::lookUpUsers(const Request& request, Response& response) {
  const auto wanted = decodeBody<protocol::UsersRequest>(request, response);
  if (!wanted) return;
  std::vector<std::string> ids;
  // Malformed ids are dropped without an error, and profiles drops unknown ones, so positions in
  // the reply need not match those in the request.
  for (const std::string& id : wanted->ids) {
    if (secrets::looksLikePlayerId(id)) ids.push_back(id);
  }
  reply(response, 200, protocol::encode(protocol::UsersReply{accounts_.profiles(ids)}));
}

void HttpApi::share(const std::string& player, const Request& request, Response& response) {
  const auto wanted =
      decodeBody<protocol::ShareRequest>(request, response, protocol::kMaxShareBodyBytes);
  if (!wanted) return;
  // The picture is optional: a game that draws nothing (headless) has none to send.
  if (wanted->text.empty() || (!wanted->png.empty() && !Shares::isPng(wanted->png))) {
    refuse(response, 422, "bad_share", "a share needs a text, and its picture must be a PNG");
    return;
  }
  // The id becomes the last part of the address, so it must fit the hex pattern install gives the
  // share page.
  const std::string id = shares_.create(player, wanted->text, wanted->png);
  reply(response, 201,
        protocol::encode(
            protocol::ShareReply{id, publicUrl_ + std::string(paths::kSharePagePrefix) + id}));
}

void HttpApi::sharePage(const Request& request, Response& response) {
  const std::string id = request.matches[1];
  // The page needs only to know whether a picture exists, so it passes false where sharePicture,
  // which sends the bytes, passes true.
  const auto found = secrets::looksLikeShareId(id) ? shares_.find(id, false) : std::nullopt;
  if (!found) {
    refuse(response, 404, "not_found", "no such shared run");
    return;
  }
  const std::string picture = std::string(paths::kSharePagePrefix) + id + ".png";
  // Both texts come from players and are put into the markup below, so they are escaped before any
  // of it is joined.
  const std::string text = escapeHtml(found->text);
  const std::string name = escapeHtml(found->playerName);
  // Link previews are built by other sites, so this address must be absolute; the img below can
  // use the bare path, which the browser resolves itself.
  const std::string imageMeta =
      found->hasPicture ? "<meta property=\"og:image\" content=\"" + publicUrl_ + picture + "\">"
                        : std::string();
  const std::string image =
      found->hasPicture ? "<img src=\"" + picture + "\" alt=\"the run\" style=\"max-width:90vw\">"
                        : std::string();
  response.set_content(
      "<!doctype html><html><head><meta charset=\"utf-8\"><title>Kavorel: " + name +
          "</title><meta property=\"og:title\" content=\"" + text + "\">" + imageMeta +
          "</head><body style=\"background:#05060d;color:#e8ecff;font-family:sans-serif;"
          "text-align:center\"><h1>" +
          name + "</h1><p>" + text + "</p>" + image + "</body></html>",
      "text/html; charset=utf-8");
}

void HttpApi::sharePicture(const Request& request, Response& response) {
  const std::string id = request.matches[1];
  const auto found = secrets::looksLikeShareId(id) ? shares_.find(id, true) : std::nullopt;
  if (!found) {
    refuse(response, 404, "not_found", "no such shared run");
    return;
  }
  response.set_content(found->png, "image/png");
}

void HttpApi::health(Response& response) {
  // The reply is not looked at: if Redis fails, the RedisError goes to guarded, which answers 503
  // instead of the line below.
  redis_.lease()->command({"PING"});
  reply(response, 200, R"({"ok":true})");
}

}  // namespace services::server
