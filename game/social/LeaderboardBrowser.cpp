/*
 * Keeps a place in a leaderboard paged by tokens and reports pages to the shown_ callback. open(),
 * next(), previous() and reload() go through load(), which asks the service and leaves the answer
 * to received(); that fetches the players' names, and named() builds the page. The place, held in
 * token_, before_ and next_, moves only when a valid answer arrives, and the request number tells
 * a current answer from a late one.
 */
#include "game/social/LeaderboardBrowser.h"

#include <map>

namespace game {
namespace {

const char* const kNameless = "Unknown pilot";

}  // namespace

LeaderboardBrowser::LeaderboardBrowser(int rowsPerPage, Shown shown)
    : rowsPerPage_(rowsPerPage), shown_(std::move(shown)) {}

void LeaderboardBrowser::open(std::string board, kv::ScoresCollection collection,
                              kv::ScoresStart start) {
  board_ = std::move(board);
  collection_ = collection;
  start_ = start;
  load({}, {});
}

void LeaderboardBrowser::next() {
  if (next_.empty()) return;
  std::vector<std::string> before = before_;
  // Going from the first page, token "", to "b" and on to "c" leaves before_ as "", "b";
  // previous() then takes "b" off the end and loads it.
  before.push_back(token_);
  load(next_, std::move(before));
}

void LeaderboardBrowser::previous() {
  if (before_.empty()) return;
  std::vector<std::string> before = before_;
  std::string token = std::move(before.back());
  before.pop_back();
  load(std::move(token), std::move(before));
}

void LeaderboardBrowser::reload() {
  load(token_, before_);
}

void LeaderboardBrowser::load(std::string token, std::vector<std::string> before) {
  // Counted up even when the player turns out not to be signed in, so that an answer still under
  // way cannot replace that report.
  const unsigned request = ++request_;
  kv::GameServices& services = kv::GameServices::current();
  if (!services.isSignedIn()) {
    shown_({LeaderboardBrowser::State::NotSignedIn, {}, 0, false, false});
    return;
  }
  shown_({LeaderboardBrowser::State::Loading, {}, 0, false, false});
  std::weak_ptr<LeaderboardBrowser> browser = weak_from_this();
  auto answered = [browser, request, token, before](const kv::ScoresResult& result) {
    if (auto self = browser.lock()) self->received(request, token, before, result);
  };
  if (token.empty()) {
    services.loadScores(board_, start_, rowsPerPage_, collection_, std::move(answered));
  } else {
    services.loadMoreScores(token, rowsPerPage_, std::move(answered));
  }
}

void LeaderboardBrowser::received(unsigned request, const std::string& token,
                                  std::vector<std::string> before, const kv::ScoresResult& result) {
  if (request != request_) return;
  if (!result.valid) {
    shown_({LeaderboardBrowser::State::Failed, {}, 0, !before_.empty(), !next_.empty()});
    return;
  }
  token_ = token;
  before_ = std::move(before);
  next_ = result.nextPageToken;
  std::vector<std::string> ids;
  for (const kv::ScoreRow& row : result.rows) ids.push_back(row.userId);
  // Without rows there are no names to ask for, so the empty page is reported directly.
  if (ids.empty()) {
    named(result, {});
    return;
  }
  std::weak_ptr<LeaderboardBrowser> browser = weak_from_this();
  kv::GameServices::current().loadUsers(
      ids, [browser, request, result](const std::vector<kv::PlayerProfile>& profiles) {
        auto self = browser.lock();
        // Compared a second time, as another page may have been asked for while the names were
        // loading.
        if (self && request == self->request_) self->named(result, profiles);
      });
}

void LeaderboardBrowser::named(const kv::ScoresResult& result,
                               const std::vector<kv::PlayerProfile>& profiles) {
  std::map<std::string, std::string> names;
  for (const kv::PlayerProfile& profile : profiles) names[profile.id] = profile.userName;
  const kv::LocalPlayer& player = kv::GameServices::current().localPlayer();
  // emplace() keeps a name the service has given; the local one fills in when the player's profile
  // did not come back.
  if (!player.id.empty() && !player.userName.empty()) names.emplace(player.id, player.userName);
  Page page{State::Shown, {}, result.approxCount, !before_.empty(), !next_.empty()};
  for (const kv::ScoreRow& row : result.rows) {
    const auto name = names.find(row.userId);
    page.rows.push_back({row.rank, name != names.end() ? name->second : kNameless, row.value,
                         !player.id.empty() && row.userId == player.id});
  }
  shown_(page);
}

}  // namespace game
