#include <gtest/gtest.h>

#include "engine/render/TextureGenerators.h"

namespace kv::render {
namespace {

int litPixels(const Texture& texture) {
  int lit = 0;
  for (int y = 0; y < texture.height(); ++y) {
    for (int x = 0; x < texture.width(); ++x) {
      if (texture.pixels()[(static_cast<size_t>(y) * texture.width() + x) * 4] > 0) ++lit;
    }
  }
  return lit;
}

// The sky is drawn opaque behind the stage: every pixel must carry full alpha, or the screen
// would show whatever the alpha let through. It is the same sky every run, and mostly dark.
TEST(TextureGeneratorsTest, AStarFieldIsAnOpaqueDarkSkyWithTheSameStarsEveryTime) {
  const auto sky = textures::starField(128, 60);
  const auto again = textures::starField(128, 60);
  EXPECT_EQ(sky->pixels(), again->pixels());
  for (size_t i = 3; i < sky->pixels().size(); i += 4) ASSERT_EQ(sky->pixels()[i], 255) << i;
  const int lit = litPixels(*sky);
  EXPECT_GT(lit, 60);
  EXPECT_LT(lit, 128 * 128 / 10);
  EXPECT_EQ(litPixels(*textures::starField(128, 0)), 0);
}

}  // namespace
}  // namespace kv::render
