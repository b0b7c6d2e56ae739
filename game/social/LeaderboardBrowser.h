#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/GameServices.h"

namespace game {

// The pages of one leaderboard as the leaderboard screen walks them: the page around the player
// or the top one, then the next pages and back, each row with its player's name. Requests go to
// GameServices::current(); an answer to a request that a later one replaced is dropped, so
// quick taps show the last page asked for. Held by a shared_ptr: answers that arrive after the
// browser has gone are dropped too.
class LeaderboardBrowser : public std::enable_shared_from_this<LeaderboardBrowser> {
 public:
  struct Row {
    std::int64_t rank = 0;
    std::string name;
    std::int64_t value = 0;
    bool isPlayer = false;
  };
  enum class State { NotSignedIn, Loading, Shown, Failed };
  struct Page {
    State state = State::Loading;
    std::vector<Row> rows;
    std::int64_t approxCount = 0;
    bool hasPrevious = false;
    bool hasNext = false;
  };
  using Shown = std::function<void(const Page&)>;

  LeaderboardBrowser(int rowsPerPage, Shown shown);

  // The first page of `board`: around the player (a player without a score there sees the top),
  // or the top.
  void open(std::string board, kv::ScoresCollection collection, kv::ScoresStart start);
  void next();
  void previous();
  // The page shown, loaded again (after signing in, after adding a friend).
  void reload();

  const std::string& board() const { return board_; }
  kv::ScoresCollection collection() const { return collection_; }
  kv::ScoresStart start() const { return start_; }

 private:
  // A page is reached by a token ("" for the first page) with the tokens of the pages before it.
  void load(std::string token, std::vector<std::string> before);
  void received(unsigned request, const std::string& token, std::vector<std::string> before,
                const kv::ScoresResult& result);
  void named(const kv::ScoresResult& result, const std::vector<kv::PlayerProfile>& profiles);

  int rowsPerPage_;
  Shown shown_;
  std::string board_;
  kv::ScoresCollection collection_ = kv::ScoresCollection::Public;
  kv::ScoresStart start_ = kv::ScoresStart::CentredOnPlayer;
  std::string token_;                // the shown page's
  std::vector<std::string> before_;  // the tokens of the pages before it, oldest first
  std::string next_;
  unsigned request_ = 0;
};

}  // namespace game
