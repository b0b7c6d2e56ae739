#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace services::protocol {

// What a board ranks, and over what span of play its values are earned.
enum class Measure { Distance, Score, Kills };
enum class Span { Run, Lifetime };

// One of the game's four leaderboards and the ceiling a report to it must stay under. The
// ceilings are generous bounds from the game's tuning, not anti-cheat: they turn away values no
// ship can earn in the time reported (a typo'd or forged 10^12), never a great run.
struct BoardRule {
  std::string_view id;
  Measure measure;
  Span span;
  // Most a ship can earn per second of flight, and a head start for the first seconds.
  double maxPerSecond;
  double allowance;
};

// The four boards, by the identifiers the game's configuration names.
std::span<const BoardRule> boards();
// The board with this identifier, or null.
const BoardRule* findBoard(std::string_view id);

// Longest flight one report may claim: a day for a run, ten years of play for a lifetime.
double maxReportedSeconds(Span span);

// Why `value`, earned over `seconds` of flight, cannot be on `board`; empty when it can.
std::string implausibility(const BoardRule& board, std::int64_t value, double seconds);

}  // namespace services::protocol
