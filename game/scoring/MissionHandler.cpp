#include "game/scoring/MissionHandler.h"

namespace game {

std::string MissionHandler::GetMissionString(std::string_view /*mission*/) {
  return {};
}

std::string MissionHandler::GetMissionGoal(std::string_view /*mission*/) {
  return "0";
}

std::string MissionHandler::EvaluateMission(std::string_view /*mission*/, bool /*progress*/) {
  return "unknown";
}

}  // namespace game
