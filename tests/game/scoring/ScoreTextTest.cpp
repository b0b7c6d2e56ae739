/*
 * Steps a flashing label frame by frame and notes its colour whenever it changes, then checks that
 * hiding or disabling ScoreText stops the cycle and that showing the label again restarts it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TextMesh.h"
#include "game/scoring/ScoreText.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using ScoreTextTest = test::CombatFixture;

TEST_F(ScoreTextTest, ItFlashesWhiteCyanAndYellowWhileShownAndStopsWhenPutAway) {
  // Magenta is not in the cycle, so white as the first colour seen must come from ScoreText.
  kv::SceneObject* label = spawn(R"({ "name": "Label", "components": [
      { "type": "TextMesh", "color": [1, 0, 1, 1] }, { "type": "ScoreText" } ] })");
  auto* text = &require<kv::TextMesh>(*label);
  const kv::Color cyan{0, 1, 1, 1};
  const kv::Color yellow{1, 0.92f, 0.016f, 1};
  std::vector<kv::Color> seen{text->color};
  for (int frame = 0; frame < 50; ++frame) {  // 0.55 s: five changes
    frames(1);
    if (text->color != seen.back()) seen.push_back(text->color);
  }
  const std::vector<kv::Color> expected{kv::colors::white, cyan, yellow,
                                        kv::colors::white, cyan, yellow};
  EXPECT_EQ(seen, expected);

  label->setActive(false);
  text->color = kv::colors::black;
  label->setActive(true);  // starts over from white
  EXPECT_EQ(text->color, kv::colors::white);
  require<ScoreText>(*label).setEnabled(false);
  text->color = kv::colors::black;
  // A third of a second, long enough for a running cycle to repaint the black.
  frames(30);
  EXPECT_EQ(text->color, kv::colors::black);
}

}  // namespace
}  // namespace game
