#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/RunSummary.h"
#include "app/SessionTally.h"
#include "game/GameComponents.h"
#include "game/GameState.h"
#include "game/run/PlayerController.h"
#include "tests/support/ScratchEngine.h"

namespace kv::app {
namespace {

using game::PlayerController;

std::map<std::string, std::string> reported(const SessionTally& tally) {
  RunSummary summary;
  tally.report(summary);
  std::map<std::string, std::string> lines;
  for (const auto& [key, value] : summary.lines()) lines[key] = value;
  return lines;
}

// The statistics grow during a run, start again at the next run, and the run's coins are
// zeroed when the retry screen banks them (and then grow again if the run is continued).
TEST(SessionTallyTest, AddsUpWhatEachRunGainedAcrossRestarts) {
  test::ScratchEngine scratch;
  game::GameState::resetAll();
  SessionTally tally;
  struct Frame {
    float score;
    int kills;
    int coins;
  };
  const Frame frames[] = {
      {0, 0, 0},   {100, 1, 3}, {250, 2, 5},  // a run
      {250, 2, 0},                            // its coins banked at the retry screen
      {300, 3, 2},                            // continued
      {0, 0, 0},   {40, 1, 1},                // a new run
  };
  for (const Frame& frame : frames) {
    PlayerController::totalScore = frame.score;
    PlayerController::totalKills = frame.kills;
    PlayerController::coinsCollected = frame.coins;
    tally.observe(scratch.world());
  }
  const auto lines = reported(tally);
  EXPECT_EQ(lines.at("score"), "340");
  EXPECT_EQ(lines.at("kills"), "4");
  EXPECT_EQ(lines.at("coins"), "8");
  EXPECT_EQ(lines.at("boosts"), "0");
  game::GameState::resetAll();
}

}  // namespace
}  // namespace kv::app
