#include "services/protocol/Boards.h"

#include <array>
#include <cmath>

namespace services::protocol {
namespace {

// The ship flies at most 25 units a second and a boost multiplies that by at most 6: 1.5 space
// miles a second. Twice that leaves room for speed pickups and tuning to come.
constexpr double kMilesPerSecond = 3.0;
// Two guns and four missiles against formations of up to a dozen enemies.
constexpr double kKillsPerSecond = 10.0;
// The richest enemy is worth 800; a boss a few thousand.
constexpr double kPointsPerSecond = 10000.0;

constexpr std::array kBoards{
    BoardRule{"kavorel.best_distance", Measure::Distance, Span::Run, kMilesPerSecond, 2.0},
    BoardRule{"kavorel.best_score", Measure::Score, Span::Run, kPointsPerSecond, 20000.0},
    BoardRule{"kavorel.lifetime_distance", Measure::Distance, Span::Lifetime, kMilesPerSecond, 2.0},
    BoardRule{"kavorel.lifetime_kills", Measure::Kills, Span::Lifetime, kKillsPerSecond, 50.0},
};

}  // namespace

std::span<const BoardRule> boards() {
  return kBoards;
}

const BoardRule* findBoard(std::string_view id) {
  for (const BoardRule& board : kBoards) {
    if (board.id == id) return &board;
  }
  return nullptr;
}

double maxReportedSeconds(Span span) {
  return span == Span::Run ? 24.0 * 3600.0 : 10.0 * 365.0 * 24.0 * 3600.0;
}

std::string implausibility(const BoardRule& board, std::int64_t value, double seconds) {
  if (value < 0) return "value must not be negative";
  if (!std::isfinite(seconds) || seconds < 0.0) {
    return "seconds must be a finite number, not negative";
  }
  if (seconds > maxReportedSeconds(board.span)) return "seconds exceeds the longest flight";
  const double ceiling = board.allowance + board.maxPerSecond * seconds;
  if (static_cast<double>(value) > ceiling) {
    return "value " + std::to_string(value) + " cannot be earned in " + std::to_string(seconds) +
           " s of flight";
  }
  return {};
}

}  // namespace services::protocol
