/*
 * Turns a score and a distance into display text, each function working from its arguments alone.
 */
#include "game/run/RunSummaryText.h"

#include <charconv>
#include <cstdio>

namespace game {

std::string pointsText(float score) {
  // The cast drops the fraction rather than rounding: 950.9 reads as 950.
  return std::to_string(static_cast<int>(score)) + " POINTS";
}

std::string milesText(float miles) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(miles));
  std::string text(digits);
  const std::size_t point = text.find('.');
  const std::size_t firstDigit = text[0] == '-' ? 1 : 0;
  // Commas go in from the right: 1234567.00 has its point at 7, so they are inserted at 4 and then
  // 1. The sign is not counted as a digit, so -123.00 gets no comma.
  for (std::size_t at = point; at > firstDigit + 3;) {
    at -= 3;
    text.insert(at, ",");
  }
  return text + " MILES";
}

std::string shareText(float score, float miles) {
  // The shortest digits that read back as the same score, never with an exponent.
  char digits[64];
  const auto written =
      std::to_chars(digits, digits + sizeof digits, score, std::chars_format::fixed);
  const std::string points(digits, written.ptr);
  char distance[64];
  std::snprintf(distance, sizeof distance, "%.1f", static_cast<double>(miles));
  return "Scored " + points + " points and flew " + distance + " miles #zarnok";
}

}  // namespace game
