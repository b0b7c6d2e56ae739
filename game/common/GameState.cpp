/*
 * Keeps a list of reset functions without duplicates and calls them in the order they were
 * registered.
 */
#include "game/common/GameState.h"

#include <algorithm>
#include <vector>

namespace game {
namespace {
// A function-local static exists from its first use, so owners can register even during static
// initialisation.
std::vector<GameState::Reset>& resets() {
  static std::vector<GameState::Reset> all;
  return all;
}
}  // namespace

void GameState::registerReset(Reset reset) {
  auto& all = resets();
  if (std::find(all.begin(), all.end(), reset) == all.end()) all.push_back(reset);
}

void GameState::resetAll() {
  for (Reset reset : resets()) reset();
}

}  // namespace game
