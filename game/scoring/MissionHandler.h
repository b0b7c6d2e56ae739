#pragma once

#include <string>
#include <string_view>

namespace game {

// The player's three missions, as the screens ask about them. Missions are not handed out yet,
// so every slot ("Mission1" to "Mission3") is empty and answers as an empty slot does: no
// text, a goal of "0", and "unknown" for its progress.
class MissionHandler {
 public:
  // The slot's mission text with its goal filled in; empty for a slot without a mission.
  static std::string GetMissionString(std::string_view mission);
  // The slot's goal as a decimal integer; "0" when it has none.
  static std::string GetMissionGoal(std::string_view mission);
  // The slot's progress as text, or "complete" (met, and settled when `progress` is set),
  // "reevaluate" (met, but its prize cannot be given yet) or "unknown" (no mission).
  static std::string EvaluateMission(std::string_view mission, bool progress);
};

}  // namespace game
