#pragma once

#include <string>

namespace game {

// The run summary as the pause and retry screens word it: "1234 POINTS" (the score without its
// fraction) and "1,234.57 MILES" (two decimals with thousands separators).
std::string pointsText(float score);
std::string milesText(float miles);

}  // namespace game
