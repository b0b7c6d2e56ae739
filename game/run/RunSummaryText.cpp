#include "game/run/RunSummaryText.h"

#include <cstdio>

namespace game {

std::string pointsText(float score) {
  return std::to_string(static_cast<int>(score)) + " POINTS";
}

std::string milesText(float miles) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(miles));
  std::string text(digits);
  const std::size_t point = text.find('.');
  const std::size_t firstDigit = text[0] == '-' ? 1 : 0;
  for (std::size_t at = point; at > firstDigit + 3;) {
    at -= 3;
    text.insert(at, ",");
  }
  return text + " MILES";
}

}  // namespace game
