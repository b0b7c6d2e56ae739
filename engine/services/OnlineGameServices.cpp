/*
 * Talks to the leaderboard service over HTTP for one player: signs in, reads scores, friends and
 * profiles, and reports scores. Signing in comes first, since the other calls turn the caller away
 * at once until an account has been read; a score reported before then is kept and sent after
 * sign-in. Requests are built in one place, which adds the player's credentials, and answers come
 * back through callbacks that update the shared player state. Those callbacks hold a bare pointer
 * to this object, so it must still exist when an answer is delivered.
 */
#include "engine/services/OnlineGameServices.h"

#include "engine/core/Log.h"
#include "engine/storage/SecureSettings.h"
#include "services/protocol/Messages.h"
#include "services/protocol/Paths.h"

namespace kv {
namespace {

namespace protocol = services::protocol;
namespace paths = services::protocol::paths;

// Where the player's account on the service is kept, sealed like the records.
constexpr std::string_view kAccountAddress = "ServicesAddress";
// These two are used only if the stored address equals the current one.
constexpr std::string_view kAccountId = "ServicesPlayerId";
constexpr std::string_view kAccountToken = "ServicesToken";

// Joins parameters as they are, without escaping: a=1 and b=2 give "?a=1&b=2", and no parameters
// give an empty string.
std::string queryString(const protocol::QueryParameters& parameters) {
  std::string query;
  for (const auto& [name, value] : parameters) {
    query += (query.empty() ? "?" : "&") + name + "=" + value;
  }
  return query;
}

// Page tokens and invite codes travel in URLs and bodies; only plain characters go in a URL.
bool urlSafe(std::string_view text) {
  // Written as ranges rather than with isalnum, so the locale has no say in what passes.
  for (const char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-' || c == '~';
    if (!plain) return false;
  }
  // Empty text is refused too, as it would leave a hole in the path or query.
  return !text.empty();
}

// The result is marked valid only after the page has been decoded, so an HTTP failure and an
// unreadable body both reach the caller as an invalid result.
ScoresResult resultFrom(const HttpResponse& response) {
  ScoresResult result;
  if (!response.ok()) return result;
  const auto page = protocol::decode<protocol::ScoresPage>(response.body);
  if (!page) {
    log::error("leaderboard service: a page that cannot be read: " + page.error);
    return result;
  }
  result.valid = true;
  result.approxCount = page.value->approxCount;
  result.nextPageToken = page.value->next;
  for (const protocol::ScoreRow& row : page.value->rows) {
    result.rows.push_back({row.playerId, row.value, row.rank});
  }
  return result;
}

std::vector<PlayerProfile> profilesFrom(const std::vector<protocol::Profile>& profiles) {
  std::vector<PlayerProfile> out;
  for (const protocol::Profile& profile : profiles) out.push_back({profile.id, profile.name});
  return out;
}

}  // namespace

// Trailing slashes are dropped because paths are appended directly and the address is compared
// with the stored one; "host/" and "host" must count as the same service. Both references must
// outlive this object.
OnlineGameServices::OnlineGameServices(std::string address, HttpWorker& http,
                                       PendingScores& pending)
    : address_(std::move(address)), http_(http), pending_(pending) {
  while (!address_.empty() && address_.back() == '/') address_.pop_back();
}

HttpRequest OnlineGameServices::request(std::string method, std::string_view path,
                                        std::string body) const {
  HttpRequest request{std::move(method), address_ + std::string(path), {}, std::move(body)};
  request.headers.push_back("Content-Type: application/json");
  // Without a token the request goes out anonymous, which is how a new player is created.
  if (!token_.empty()) {
    request.headers.push_back("Authorization: " + paths::authorization(player_.id, token_));
  }
  return request;
}

void OnlineGameServices::send(HttpRequest request, HttpWorker::Done done) {
  if (debugLogging_) log::debug("leaderboard service: " + request.method + " " + request.url);
  http_.send(std::move(request), std::move(done));
}

void OnlineGameServices::logFailure(const char* what, const HttpResponse& response) const {
  // Status 0 means no HTTP answer arrived, so the transport's own error text is shown instead.
  const std::string why =
      response.status == 0 ? response.error : "HTTP " + std::to_string(response.status);
  log::error(std::string("leaderboard service at ") + address_ + ": " + what + " failed (" + why +
             ")");
}

// Callers that arrive while a sign-in is running join the waiting list and share its one outcome.
// The list is filled before the check, so the first caller is answered the same way as the others.
void OnlineGameServices::authenticate(Done done) {
  if (player_.authenticated) {
    done(true);
    return;
  }
  waitingForSignIn_.push_back(std::move(done));
  if (signingIn_) return;
  signingIn_ = true;
  // Credentials are read back only for the address they were stored with, so one service's token
  // is not sent to another.
  const bool sameService = SecureSettings::getString(kAccountAddress) == address_;
  token_ = sameService ? SecureSettings::getString(kAccountToken) : std::string();
  player_.id = sameService ? SecureSettings::getString(kAccountId) : std::string();
  if (token_.empty() || player_.id.empty()) {
    createPlayer();
  } else {
    signIn(/*mayCreatePlayer=*/true);
  }
}

void OnlineGameServices::createPlayer() {
  // Clearing the token keeps the rejected credentials out of the request that asks for a new
  // player.
  token_.clear();
  send(request("POST", paths::kPlayers, protocol::encode(protocol::NewPlayerRequest{})),
       [this](const HttpResponse& response) {
         // Only 201 counts as created; any other status leaves an empty decode and ends the
         // sign-in as failed.
         const auto created = response.status == 201
                                  ? protocol::decode<protocol::NewPlayerReply>(response.body)
                                  : protocol::Decoded<protocol::NewPlayerReply>{};
         if (!created) {
           logFailure("creating a player", response);
           signedIn(false);
           return;
         }
         player_.id = created.value->account.id;
         token_ = created.value->token;
         SecureSettings::setString(kAccountAddress, address_);
         SecureSettings::setString(kAccountId, player_.id);
         SecureSettings::setString(kAccountToken, token_);
         // A 401 straight after creation must not create another player, or the two steps could go
         // round forever.
         signIn(/*mayCreatePlayer=*/false);
       });
}

// Fetches the account with the current id and token, which both proves them and fills in the
// player.
void OnlineGameServices::signIn(bool mayCreatePlayer) {
  send(request("GET", paths::kMe), [this, mayCreatePlayer](const HttpResponse& response) {
    if (response.status == 401 && mayCreatePlayer) {
      // The service no longer knows this account (its store was reset): start a new one.
      log::error("leaderboard service at " + address_ +
                 " does not know the stored player; creating a new one");
      createPlayer();
      return;
    }
    if (!response.ok()) {
      logFailure("signing in", response);
      signedIn(false);
      return;
    }
    updateAccount(response.body);
    // An account that could not be read leaves the flag false, so this ends as a failed sign-in.
    signedIn(player_.authenticated);
  });
}

// Changes nothing unless the whole account decodes; the id and the friends list are left as they
// were either way.
void OnlineGameServices::updateAccount(const std::string& accountJson) {
  const auto account = protocol::decode<protocol::Account>(accountJson);
  if (!account) {
    log::error("leaderboard service: an account that cannot be read: " + account.error);
    return;
  }
  player_.authenticated = true;
  player_.userName = account.value->name;
  player_.inviteCode = account.value->inviteCode;
  player_.socialLogins = account.value->logins;
}

// Ends each sign-in attempt, whatever its outcome. The running flag is cleared first so that a
// callback may start a new attempt.
void OnlineGameServices::signedIn(bool ok) {
  signingIn_ = false;
  if (!ok) {
    // Only the copies in memory are wiped; the stored credentials stay, so a later attempt can use
    // them again.
    token_.clear();
    player_ = LocalPlayer{};
  }
  if (ok) sendPending();
  // The list is emptied before the callbacks run: one that calls authenticate again after a
  // failure adds to the fresh list, not to the one being walked.
  std::vector<Done> waiting;
  waiting.swap(waitingForSignIn_);
  for (Done& done : waiting) done(ok);
}

// Kept reports take the same route as new ones, without a callback; the answer to each request
// decides whether its report is still needed.
void OnlineGameServices::sendPending() {
  for (const ScoreReport& report : pending_.all()) {
    reportScore(report, nullptr);
  }
}

void OnlineGameServices::loadFriends(Done done) {
  if (!player_.authenticated) {
    done(false);
    return;
  }
  send(request("GET", paths::kFriends), [this, done](const HttpResponse& response) {
    const auto friends = response.ok() ? protocol::decode<protocol::FriendsReply>(response.body)
                                       : protocol::Decoded<protocol::FriendsReply>{};
    // A failed status and an unreadable body both land here, and the friends loaded earlier stay
    // in place.
    if (!friends) {
      logFailure("loading friends", response);
      done(false);
      return;
    }
    player_.friends = profilesFrom(friends.value->friends);
    done(true);
  });
}

void OnlineGameServices::loadScores(std::string_view leaderboardId, ScoresStart start, int rows,
                                    ScoresCollection collection, ScoresDone done) {
  // The id goes into the URL unescaped, so one with other characters gets an invalid result at
  // once and no request.
  if (!player_.authenticated || !urlSafe(leaderboardId)) {
    done(ScoresResult{});
    return;
  }
  protocol::ScoresQuery query;
  query.board = std::string(leaderboardId);
  query.start =
      start == ScoresStart::Top ? protocol::PageStart::Top : protocol::PageStart::CentredOnPlayer;
  query.rows = rows;
  query.collection = collection == ScoresCollection::Friends ? protocol::Collection::Friends
                                                             : protocol::Collection::Public;
  send(request("GET",
               paths::boardScores(leaderboardId) + queryString(protocol::toParameters(query))),
       [this, done](const HttpResponse& response) {
         if (!response.ok()) logFailure("loading scores", response);
         done(resultFrom(response));
       });
}

void OnlineGameServices::loadMoreScores(std::string_view nextPageToken, int rows, ScoresDone done) {
  // The token comes from an earlier page and goes into the query unescaped, hence the same check.
  if (!player_.authenticated || !urlSafe(nextPageToken)) {
    done(ScoresResult{});
    return;
  }
  send(request("GET", std::string(paths::kNextScores) + "?page=" + std::string(nextPageToken) +
                          "&rows=" + std::to_string(rows)),
       [this, done](const HttpResponse& response) {
         if (!response.ok()) logFailure("loading more scores", response);
         done(resultFrom(response));
       });
}

// No ids means no request. A failed lookup also gives an empty list, with the reason only in the
// log.
void OnlineGameServices::loadUsers(const std::vector<std::string>& ids, UsersDone done) {
  if (!player_.authenticated || ids.empty()) {
    done({});
    return;
  }
  // The service looks up at most a hundred at a time; the launch never asks for more.
  protocol::UsersRequest wanted;
  for (std::size_t i = 0; i < ids.size() && i < protocol::kMaxLookupIds; ++i) {
    wanted.ids.push_back(ids[i]);
  }
  send(request("POST", paths::kUsersLookup, protocol::encode(wanted)),
       [this, done](const HttpResponse& response) {
         const auto users = response.ok() ? protocol::decode<protocol::UsersReply>(response.body)
                                          : protocol::Decoded<protocol::UsersReply>{};
         if (!users) logFailure("loading players", response);
         done(users ? profilesFrom(users.value->users) : std::vector<PlayerProfile>{});
       });
}

void OnlineGameServices::addFriend(std::string_view inviteCode, FriendDone done) {
  if (!player_.authenticated) {
    done(false, "not signed in");
    return;
  }
  protocol::FriendRequest wanted;
  wanted.inviteCode = std::string(inviteCode);
  send(request("POST", paths::kFriends, protocol::encode(wanted)),
       [this, done](const HttpResponse& response) {
         const auto friends = response.ok()
                                  ? protocol::decode<protocol::FriendsReply>(response.body)
                                  : protocol::Decoded<protocol::FriendsReply>{};
         // The reply carries the whole friends list, so it replaces the local one instead of
         // adding to it.
         if (friends) {
           player_.friends = profilesFrom(friends.value->friends);
           done(true, {});
           return;
         }
         // The service's own wording is preferred; failing that, the transport error when nothing
         // answered, or a general phrase.
         const auto refusal = protocol::decode<protocol::ErrorReply>(response.body);
         done(false, refusal ? refusal.value->message
                             : (response.status == 0 ? response.error : "the service refused"));
       });
}

// The callback may be empty here. Without a sign-in it hears false although the report is kept, so
// false does not mean the score is lost.
void OnlineGameServices::reportScore(const ScoreReport& report, ReportDone done) {
  if (!player_.authenticated) {
    pending_.keep(report);
    if (done) done(false);
    return;
  }
  // Kept until the service has answered, so a game closed meanwhile sends it next time.
  pending_.keep(report);
  const protocol::ScoreReport body{player_.id, report.value, report.seconds};
  // Held through a shared pointer, so copies of the answer handler all refer to the same callback.
  auto finished = std::make_shared<ReportDone>(std::move(done));
  send(request("POST", paths::boardScores(report.leaderboardId), protocol::encode(body)),
       [this, report, finished](const HttpResponse& response) {
         // A refusal (4xx) will never be accepted, so it is dropped; anything else is tried
         // again on the next launch that signs in.
         const bool refused =
             response.status >= 400 && response.status < 500 && response.status != 429;
         // For example, 200 and 404 take the report off the list, while 429, 503 and status 0
         // leave it there.
         if (response.ok() || refused) pending_.sent(report);
         if (!response.ok()) logFailure(("reporting to " + report.leaderboardId).c_str(), response);
         if (*finished) (*finished)(response.ok());
       });
}

}  // namespace kv
