/*
 * Gathers scores from the distance board into _friendsDisplay, a map from score to player, and
 * starts the game once that is done or cannot be. start() probes the network, and the rest follows
 * in callbacks: sign-in, the friends, their scores, then up to two pages of public scores. The
 * results live in statics that the callbacks share. Failures on the way and a fallback timer lead
 * to StartUnlessStarted(), so the start of the game does not depend on the services answering.
 */
#include "game/social/LoadScores.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/scoring/ScoreRewards.h"
#include "game/social/Network.h"
#include "game/store/StoreInit.h"

namespace game {
namespace {

constexpr int kRows = 50;
constexpr int kSecondPageRows = 25;
// The player takes one of these slots, which leaves 50 for public profiles, as many as kRows: with
// 3 friends _userIds gets 54 entries, 4 of them filled before the public scores come.
constexpr int kPublicSlots = 51;

int scoreKey(std::int64_t value) {
  return static_cast<int>(value);
}

std::vector<std::string> idsOf(const kv::ScoresResult& result) {
  std::vector<std::string> ids;
  ids.reserve(result.rows.size());
  for (const kv::ScoreRow& row : result.rows) ids.push_back(row.userId);
  return ids;
}

}  // namespace

void LoadScores::describe(kv::FieldList& fields) {
  fields.KV_FIELD(offlineStartSeconds).KV_FIELD(fallbackSeconds);
}

// The count and the flag must be reset together with the containers: a count left over would make
// LoadFriendScores() write from further into the new _userIds, and HasLoadedFriends left true
// would keep it from running at all.
void LoadScores::resetStatics() {
  DistanceLeaderboard.clear();
  ScoreLeaderboard.clear();
  DistanceLifetimeLeaderboard.clear();
  KillsLifetimeLeaderboard.clear();
  _friends.clear();
  _randoms.clear();
  _friendsDisplay.clear();
  _randomsDisplay.clear();
  _friendsRank.clear();
  _userIds.clear();
  _userIdsCount = 0;
  HasLoadedFriends = false;
}

void LoadScores::StartGame() {
  kv::log::debug("==DEBUG:: Starting game.");
  StoreInit::StartGame();
}

void LoadScores::FallbackGameLoad() {
  StartUnlessStarted();
}

// The common way out of the chain: the fallback timer may fire after a failure or the last page
// has already led here, so the check prevents a second start once IsStarted is set.
void LoadScores::StartUnlessStarted() {
  if (!StoreInit::IsStarted) StoreInit::StartGame();
}

void LoadScores::start() {
  const std::string address = StoreInit::ProbeAddress();
  // An empty probe address counts as offline too, without a request being made.
  if (address.empty() || Network::GetHtmlFromUri(address).empty()) {
    kv::log::debug("==DEBUG:: NO INTERNET IN LOADSCORES. NOTHING TO DO HERE!");
    if (!StoreInit::IsStarted) invoke(&LoadScores::StartGame, offlineStartSeconds);
    return;
  }
  ScoreRewards::LoadLeaderboardIdentifiers();
  DistanceLeaderboard = ScoreRewards::DistanceLeaderboard;
  ScoreLeaderboard = ScoreRewards::ScoreLeaderboard;
  DistanceLifetimeLeaderboard = ScoreRewards::DistanceLifetimeLeaderboard;
  KillsLifetimeLeaderboard = ScoreRewards::KillsLifetimeLeaderboard;
  // Armed before the first request, so that it also covers one that never answers.
  invoke(&LoadScores::FallbackGameLoad, fallbackSeconds);

  kv::GameServices& services = kv::GameServices::current();
  try {
    services.authenticate([](bool ok) {
      if (!ok) {
        kv::log::debug("==DEBUG:: GC authenticate Failed");
        StartUnlessStarted();
        return;
      }
      kv::log::debug("==DEBUG:: authenticate OK. Loading friend scores.");
      kv::GameServices::current().loadFriends([](bool loaded) {
        if (!loaded) {
          kv::log::debug("LoadFriends failed!!");
          StartUnlessStarted();
          return;
        }
        kv::log::debug("Loaded friends successfully!");
        // LoadFriendScores() adds to the shared statics, so a repeated answer must not run it
        // again.
        if (!HasLoadedFriends) {
          LoadFriendScores();
          HasLoadedFriends = true;
        }
      });
    });
  } catch (const std::exception& e) {
    // Reached by an exception thrown before authenticate() returns; one thrown from a callback
    // that runs later does not pass through here.
    kv::log::debug(std::string("==DEBUG:: the authentication request raised an exception (") +
                   e.what() + "); carrying on");
    StartUnlessStarted();
  }
}

void LoadScores::LoadFriendScores() {
  const kv::LocalPlayer& me = kv::GameServices::current().localPlayer();
  _userIds.assign(me.friends.size() + kPublicSlots, std::string());
  auto remember = [](const kv::PlayerProfile& profile) {
    _userIds[static_cast<std::size_t>(_userIdsCount)] = profile.id;
    _friends[profile.id] = profile;
    ++_userIdsCount;
  };
  for (const kv::PlayerProfile& friendProfile : me.friends) remember(friendProfile);
  // The player goes into _friends as well, so their own row in the results is kept like a
  // friend's.
  remember({me.id, me.userName});

  kv::GameServices::current().loadScores(
      DistanceLeaderboard, kv::ScoresStart::CentredOnPlayer, kRows, kv::ScoresCollection::Friends,
      [](const kv::ScoresResult& result) {
        if (!result.valid) {
          kv::log::debug("==Couldn't load friend scores.. Adding the local user.");
          StartUnlessStarted();
          return;
        }
        kv::log::debug("\n approx:" + std::to_string(result.approxCount) + " have " +
                       std::to_string(result.rows.size()));
        for (const kv::ScoreRow& row : result.rows) {
          // Only rows whose player is known go in.
          if (auto known = _friends.find(row.userId); known != _friends.end()) {
            // The map holds one profile per score, so a later row with the same value replaces the
            // earlier one.
            _friendsDisplay[scoreKey(row.value)] = known->second;
          }
        }
        // Public scores are requested only now, so that friends already hold their places in
        // _friendsDisplay when the others are merged in.
        LoadRandomScoresDroid();
      });
}

void LoadScores::LoadRandomScoresDroid() {
  kv::GameServices::current().loadScores(DistanceLeaderboard, kv::ScoresStart::CentredOnPlayer,
                                         kRows, kv::ScoresCollection::Public,
                                         [](const kv::ScoresResult& result) {
                                           if (!result.valid) {
                                             StartUnlessStarted();
                                             return;
                                           }
                                           PopulateRandomScoresDroid(result, idsOf(result), false);
                                         });
}

void LoadScores::PopulateRandomScoresDroid(const kv::ScoresResult& scoreData,
                                           const std::vector<std::string>& userIds, bool Page2Run) {
  // The score rows are captured by value, because the profiles may arrive after the caller's
  // result is gone.
  kv::GameServices::current().loadUsers(
      userIds, [scoreData, Page2Run](const std::vector<kv::PlayerProfile>& users) {
        // No profile at all leaves the chain waiting: the fallback starts the game.
        if (users.empty()) return;
        for (const kv::PlayerProfile& profile : users) {
          if (_userIdsCount >= static_cast<int>(_userIds.size())) continue;
          _userIds[static_cast<std::size_t>(_userIdsCount)] = profile.id;
          _randoms[profile.id] = profile;
          ++_userIdsCount;
        }
        for (const kv::ScoreRow& row : scoreData.rows) {
          // Noted for each row, including those skipped below for want of a profile.
          _friendsRank[row.userId] = row.rank;
          const auto holder = _randoms.find(row.userId);
          if (holder == _randoms.end()) continue;  // no profile for this row
          const int key = scoreKey(row.value);
          const auto shown = _randomsDisplay.find(key);
          if (shown == _randomsDisplay.end()) {
            _randomsDisplay[key] = holder->second;
          } else if (!_friends.contains(row.userId) && kv::Random::value() > 0.5f) {
            // Equal scores of strangers are settled by a coin toss; a friend never displaces.
            shown->second = holder->second;
          }
        }
        // try_emplace() leaves taken scores alone: where a friend already holds 1200, a public
        // profile with 1200 is not added.
        for (const auto& [score, profile] : _randomsDisplay) {
          _friendsDisplay.try_emplace(score, profile);
        }
        // True on the second page, which ends the chain here instead of asking for a third.
        if (Page2Run) {
          StartUnlessStarted();
          return;
        }
        kv::GameServices::current().loadMoreScores(
            scoreData.nextPageToken, kSecondPageRows, [](const kv::ScoresResult& more) {
              // A second page that failed or has fewer than two rows is not merged, and the game
              // starts with what has been gathered.
              if (more.valid && more.rows.size() >= 2) {
                PopulateRandomScoresDroid(more, idsOf(more), true);
              } else {
                StartUnlessStarted();
              }
            });
      });
}

}  // namespace game
