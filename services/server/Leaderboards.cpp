/*
 * Ranks the scores kept in one Redis sorted set per board and returns them a page at a time. Redis
 * cuts the public pages itself; friends pages are made here by fetching the scores of the player
 * and their friends, sorting them and cutting out the window. A page with more after it carries a
 * token that next reads to go on, so nothing is kept between calls. Offsets count from 0, ranks
 * from 1.
 */
#include "services/server/Leaderboards.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "services/protocol/Boards.h"
#include "services/server/Keys.h"

namespace services::server {
namespace {

constexpr char kSeparator = '~';

// Redis holds sorted-set scores as doubles and sends them as text, so the text is read as a double
// and rounded to an integer.
std::int64_t scoreOf(const std::string& text) {
  return std::llround(std::stod(text));
}

// Board "b", Friends and 25 give "b~f~25". No player is written in, so a friends token is read
// against the list of whoever sends it.
std::string tokenFor(std::string_view board, protocol::Collection collection, std::int64_t offset) {
  return std::string(board) + kSeparator +
         (collection == protocol::Collection::Friends ? 'f' : 'p') + kSeparator +
         std::to_string(offset);
}

struct Token {
  std::string board;
  protocol::Collection collection;
  std::int64_t offset;
};

// In "b~f~25" the first separator is at 1, the letter at 2 and the offset from 4 on. The length is
// tested before the indexing, so a short token is never read past its end.
std::optional<Token> parseToken(std::string_view token) {
  const auto first = token.find(kSeparator);
  if (first == std::string_view::npos || first + 3 > token.size() ||
      token[first + 2] != kSeparator) {
    return std::nullopt;
  }
  Token parsed{std::string(token.substr(0, first)), protocol::Collection::Public, 0};
  const char collection = token[first + 1];
  if (collection != 'f' && collection != 'p') return std::nullopt;
  parsed.collection =
      collection == 'f' ? protocol::Collection::Friends : protocol::Collection::Public;
  const std::string_view offset = token.substr(first + 3);
  const auto [end, error] =
      std::from_chars(offset.data(), offset.data() + offset.size(), parsed.offset);
  // from_chars accepts a minus sign and stops at the first non-digit, so "-5" and "25x" need these
  // tests to be refused.
  if (error != std::errc() || end != offset.data() + offset.size() || parsed.offset < 0 ||
      !protocol::findBoard(parsed.board)) {
    return std::nullopt;
  }
  return parsed;
}

// The first row of a window of `rows` that holds `index` in its middle, kept inside the list.
std::int64_t centredStart(std::int64_t index, int rows, std::int64_t count) {
  // With 10 rows and 100 entries, index 50 starts at 45, and index 98 at 90 instead of 93 so the
  // last page is full. With 5 entries the inner result is -5, which the max turns into 0.
  return std::max<std::int64_t>(0, std::min<std::int64_t>(index - rows / 2, count - rows));
}

}  // namespace

std::int64_t Leaderboards::report(std::string_view board, std::string_view playerId,
                                  std::int64_t value) {
  auto redis = redis_.lease();
  const std::string key = keys::board(board);
  const std::string number = std::to_string(value);
  // GT keeps a higher stored score but still adds a player who has none, so the score read back is
  // their best. Replies come in command order, so ZADD's is taken first.
  redis->append({"ZADD", key, "GT", number, playerId});
  redis->append({"ZSCORE", key, playerId});
  redis->next();
  return scoreOf(redis->next().text());
}

protocol::ScoresPage Leaderboards::page(const protocol::ScoresQuery& query,
                                        std::string_view playerId,
                                        const std::vector<std::string>& friends) {
  if (query.collection == protocol::Collection::Friends) {
    return friendRows(
        query.board, playerId, friends,
        query.start == protocol::PageStart::Top ? std::optional<std::int64_t>(0) : std::nullopt,
        query.rows);
  }
  std::int64_t start = 0;
  // The lease ends with this block, before publicRows takes its own.
  if (query.start == protocol::PageStart::CentredOnPlayer) {
    auto redis = redis_.lease();
    const std::string key = keys::board(query.board);
    redis->append({"ZREVRANK", key, playerId});
    redis->append({"ZCARD", key});
    auto rank = redis->next();
    const std::int64_t count = redis->next().integer();
    // A player with no score yet sees the top of the board.
    if (!rank.isNil()) start = centredStart(rank.integer(), query.rows, count);
  }
  return publicRows(query.board, start, query.rows);
}

std::optional<protocol::ScoresPage> Leaderboards::next(std::string_view token, int rows,
                                                       std::string_view playerId,
                                                       const std::vector<std::string>& friends) {
  const auto parsed = parseToken(token);
  if (!parsed) return std::nullopt;
  if (parsed->collection == protocol::Collection::Friends) {
    return friendRows(parsed->board, playerId, friends, parsed->offset, rows);
  }
  return publicRows(parsed->board, parsed->offset, rows);
}

std::string Leaderboards::boardOfToken(std::string_view token) {
  const auto parsed = parseToken(token);
  return parsed ? parsed->board : std::string();
}

protocol::ScoresPage Leaderboards::publicRows(const std::string& board, std::int64_t offset,
                                              int rows) {
  auto redis = redis_.lease();
  const std::string key = keys::board(board);
  const std::string first = std::to_string(offset);
  // ZREVRANGE includes both ends: offset 20 with 10 rows asks for 20 to 29.
  const std::string last = std::to_string(offset + rows - 1);
  redis->append({"ZCARD", key});
  redis->append({"ZREVRANGE", key, first, last, "WITHSCORES"});
  protocol::ScoresPage page;
  page.approxCount = redis->next().integer();
  auto range = redis->next();
  // Members and scores alternate, so i / 2 is the row: with offset 20, i = 2 gets rank 22.
  for (std::size_t i = 0; i + 1 < range.size(); i += 2) {
    page.rows.push_back({range.textAt(i), scoreOf(range.textAt(i + 1)),
                         offset + static_cast<std::int64_t>(i / 2) + 1});
  }
  if (offset + rows < page.approxCount) {
    page.next = tokenFor(board, protocol::Collection::Public, offset + rows);
  }
  return page;
}

protocol::ScoresPage Leaderboards::friendRows(const std::string& board, std::string_view playerId,
                                              const std::vector<std::string>& friends,
                                              std::optional<std::int64_t> offset, int rows) {
  std::vector<std::string_view> command{"ZMSCORE", ""};
  const std::string key = keys::board(board);
  command[1] = key;
  command.push_back(playerId);
  for (const std::string& id : friends) command.push_back(id);
  auto scores = redis_.lease()->command(command);

  std::vector<protocol::ScoreRow> everyone;
  for (std::size_t i = 2; i < command.size(); ++i) {
    // The command's first two words are not ids, hence i - 2. Friends without a score here are
    // neither counted nor ranked.
    if (auto score = scores.optionalTextAt(i - 2)) {
      everyone.push_back({std::string(command[i]), scoreOf(*score), 0});
    }
  }
  // Equal scores are ordered by id, so successive pages agree while the scores stand.
  std::sort(everyone.begin(), everyone.end(), [](const auto& a, const auto& b) {
    return a.value != b.value ? a.value > b.value : a.playerId < b.playerId;
  });
  const auto count = static_cast<std::int64_t>(everyone.size());
  std::int64_t start = 0;
  if (offset) {
    start = *offset;
  } else {
    const auto mine = std::find_if(everyone.begin(), everyone.end(),
                                   [&](const auto& row) { return row.playerId == playerId; });
    if (mine != everyone.end()) start = centredStart(mine - everyone.begin(), rows, count);
  }
  protocol::ScoresPage page;
  page.approxCount = count;
  // Ranks here are places among the friends, not on the whole board. A start past the end gives an
  // empty page without a token.
  for (std::int64_t i = start; i < std::min(count, start + rows); ++i) {
    everyone[static_cast<std::size_t>(i)].rank = i + 1;
    page.rows.push_back(everyone[static_cast<std::size_t>(i)]);
  }
  if (start + rows < count)
    page.next = tokenFor(board, protocol::Collection::Friends, start + rows);
  return page;
}

}  // namespace services::server
