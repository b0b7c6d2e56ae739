#pragma once

#include <string>

namespace game {

// The run summary as the pause and retry screens word it: "1234 POINTS" (the score without its
// fraction) and "1,234.57 MILES" (two decimals with thousands separators).
std::string pointsText(float score);
std::string milesText(float miles);

// What a shared run says: "Scored 950 points and flew 15.0 miles #zarnok", the score in its
// shortest decimal form (950, 950.5) and the distance with one decimal.
std::string shareText(float score, float miles);

}  // namespace game
