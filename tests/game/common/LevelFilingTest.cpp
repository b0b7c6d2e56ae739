/*
 * Checks both sides of the level lists: which of the five lists a template's level joins, and
 * which single list a level name searches. A name that matches no level, the empty one included,
 * searches list 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/common/LevelFiling.h"

namespace game {
namespace {

TEST(LevelFiling, EachTemplateLevelJoinsItsListsAndEachNameSearchesOne) {
  // Lists: Level1, Level1.5, Level2, Level2.5, Level3.
  const struct {
    objectLevel level;
    std::string joined;
  } filing[] = {{objectLevel::Level1, "11000"},
                {objectLevel::Level2, "01110"},
                {objectLevel::Level3, "00001"},
                {objectLevel::ANY, "11111"}};
  for (const auto& c : filing) {
    std::string joined;
    for (int list = 0; list < LevelFiling::kListCount; ++list) {
      // Builds one digit per list, in list order: "01110" for Level2 means it joins lists 1, 2 and
      // 3 but not 0 or 4.
      joined += LevelFiling::joins(c.level, list) ? '1' : '0';
    }
    EXPECT_EQ(joined, c.joined) << ObjectLevel::levelName(c.level);
  }
  const struct {
    const char* name;
    int list;
  } searched[] = {{"Level1", 0}, {"Level1.5", 1}, {"Level2", 2}, {"Level2.5", 3},
                  {"Level3", 4}, {"", 0},         {"Level4", 0}, {"CoinFestival", 0}};
  for (const auto& c : searched) EXPECT_EQ(LevelFiling::listFor(c.name), c.list) << c.name;
}

}  // namespace
}  // namespace game
