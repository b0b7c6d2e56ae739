/*
 * Walks the steps of ColourFlash::over and compares slots and colours with fixed sequences. A slot
 * gets white, cyan and yellow before the next slot has its turn, and after the last slot the round
 * starts again.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "game/common/ColourFlash.h"

namespace game {
namespace {

TEST(ColourFlash, EachSlotTakesTheThreeColoursInTurnAndNoSlotsMeansNoSteps) {
  const kv::Color white = kv::colors::white;
  const kv::Color cyan{0, 1, 1, 1};
  const kv::Color yellow{1, 0.92f, 0.016f, 1};
  const struct {
    std::size_t slots;
    std::vector<int> slotOrder;
  } cases[] = {{1, {0, 0, 0, 0, 0, 0, 0}}, {2, {0, 0, 0, 1, 1, 1, 0}}, {3, {0, 0, 0, 1, 1, 1, 2}}};
  for (const auto& c : cases) {
    std::vector<int> slots;
    std::vector<kv::Color> colours;
    for (const ColourFlash::Step step : ColourFlash::over(c.slots)) {
      // The steps go on past one full round, so the loop has to stop itself. With two slots a
      // round is six steps, and the seventh is slot 0 in white again.
      if (slots.size() == c.slotOrder.size()) break;
      slots.push_back(step.slot);
      colours.push_back(step.colour);
    }
    EXPECT_EQ(slots, c.slotOrder) << c.slots << " slots";
    EXPECT_EQ(colours, (std::vector<kv::Color>{white, cyan, yellow, white, cyan, yellow, white}))
        << c.slots << " slots";
  }
  int steps = 0;
  for (const ColourFlash::Step step : ColourFlash::over(0)) {
    static_cast<void>(step);
    // Leaving at the second step keeps a failure here from looping on.
    if (++steps > 1) break;
  }
  EXPECT_EQ(steps, 0);
}

}  // namespace
}  // namespace game
