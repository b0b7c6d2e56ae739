#pragma once

#include <string_view>

namespace game {

// The run's current difficulty level name, as the spawners pass it to their pools.
class RunLevel {
 public:
  // `currentLevel` of the LevelRuntime on "EventSystem", read afresh at every call; "Level1"
  // when the scene has no run (a pool then searches its Level1 list, as for no name at all).
  static std::string_view current();
};

}  // namespace game
