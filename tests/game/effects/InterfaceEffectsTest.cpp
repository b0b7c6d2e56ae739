/*
 * Runs two interface effects from spawned templates and samples them at chosen frames, at 90
 * frames a second. Each test looks just before and just after the effect's delay, then again once
 * it must have finished.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/CombatFixture.h"

namespace game {
namespace {

using InterfaceEffectsTest = test::CombatFixture;

TEST_F(InterfaceEffectsTest, AnUnderlineWidensToFullWidthAfterTwoSecondsKeepingItsHeight) {
  kv::SceneObject* canvas = spawn(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Underline", "components": [
        { "type": "RectTransform", "sizeDelta": [120, 6] }, { "type": "UnderlineMaskReveal" } ] } ] })");
  kv::SceneObject* line = &requireChild(*canvas, "Underline").object();
  auto* rect = &require<kv::RectTransform>(*line);
  // Frame 175 is just short of two seconds; the ten frames after it lead to frame 185, just past
  // the delay, where the widening is under way.
  frames(2 * 90 - 5);
  EXPECT_FLOAT_EQ(rect->size().x, 120);  // nothing yet
  frames(10);
  EXPECT_LT(rect->size().x, 350);
  EXPECT_GT(rect->size().x, 0);
  frames(90);
  EXPECT_FLOAT_EQ(rect->size().x, 350);
  EXPECT_FLOAT_EQ(rect->size().y, 6);
}

TEST_F(InterfaceEffectsTest, AFlyInImageGrowsToFullSizeAndFadesInFromTransparentWhite) {
  kv::SceneObject* badge = spawn(R"({ "name": "Badge", "scale": [3, 3, 3], "components": [
      { "type": "Canvas" }, { "type": "RectTransform" }, { "type": "Image", "color": [1, 0, 0, 1] },
      { "type": "FlyIn" } ] })");
  auto* image = &require<kv::Image>(*badge);
  frames(1);
  EXPECT_EQ(image->color, kv::Color(1, 1, 1, 0));
  // Now 41 frames in, short of the 45 that make half a second; the next 30 lead well into the
  // fade.
  frames(40);  // the fade starts after half a second
  EXPECT_EQ(image->color.a, 0);
  frames(30);
  EXPECT_GT(image->color.a, 0);
  frames(3 * 90);
  EXPECT_EQ(image->color, kv::colors::white);
  EXPECT_EQ(badge->transform().localScale(), kv::Vec3(1));
}

}  // namespace
}  // namespace game
