/*
 * Turns level names into list indices and decides which lists a template's level joins.
 */
#include "game/common/LevelFiling.h"

namespace game {

int LevelFiling::listFor(std::string_view levelName) {
  if (levelName == "Level1.5") return 1;
  if (levelName == "Level2") return 2;
  if (levelName == "Level2.5") return 3;
  if (levelName == "Level3") return 4;
  return 0;
}

bool LevelFiling::joins(objectLevel level, int index) {
  switch (level) {
    case objectLevel::Level1:
      return index == 0 || index == 1;
    case objectLevel::Level2:
      // Neighbouring levels overlap: list 1 takes both Level1 and Level2 entries, and one Level2
      // entry is filed three times, in lists 1, 2 and 3.
      return index >= 1 && index <= 3;
    case objectLevel::Level3:
      return index == 4;
    case objectLevel::ANY:
      return index >= 0 && index < kListCount;
  }
  return false;
}

}  // namespace game
