/*
 * Checks the screen rectangles that anchors, pivots, sizes and scales lead to. Elements are built
 * on a canvas made for 1280 by 720, the screen size is set on the interface, and screenRect() is
 * compared with values worked out by hand. Rectangles hold the left and bottom edge, then width
 * and height, with y growing upwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/ui/UiTestSupport.h"

namespace kv {
namespace {

// Compares component by component, so a failure names the one that is off.
void expectRect(const Vec4& actual, const Vec4& expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
  }
}

// A layout made for the 1280×720 reference: a centred button with an inset label, a badge in
// the top-right corner and a bar stretched along the bottom edge.
struct LayoutScreen : test::UiFixture {
  // Offsets are taken from the anchor to the pivot. The button's centre is at (640, 360 - 100), so
  // its rectangle starts at (540, 220).
  LayoutScreen() {
    SceneObject* root = canvas("Canvas");
    button = element(*root, "Button", {0, -100}, {200, 80});
    // Once the anchors below stretch it, its size is the parent's plus this negative amount: 200 -
    // 20 by 80 - 20.
    label = element(button->object(), "Label", {0, 0}, {-20, -20});
    label->anchorMin = {0, 0};
    label->anchorMax = {1, 1};
    badge = element(*root, "Badge", {-20, -20}, {100, 50});
    // With the anchor and the pivot both in the top-right corner, the offset of -20 is the gap to
    // that corner: the right edge is at 1260 and the left at 1160.
    badge->anchorMin = badge->anchorMax = badge->pivot = {1, 1};
    bar = element(*root, "Bar", {0, 10}, {-40, 60});
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    // The pivot is on the lower edge, so the bar's bottom is exactly 10 above the screen's. Its
    // width is 1280 - 40.
    bar->pivot = {0.5f, 0};
  }
  RectTransform* button;
  RectTransform* label;
  RectTransform* badge;
  RectTransform* bar;
};

TEST(RectTransform, AnchoredRectsScaleWithTheWindow) {
  struct Case {
    Vec2 screen;
    Vec4 button, label, badge, bar;
  };
  const std::vector<Case> cases{
      {{1280, 720},
       {540, 220, 200, 80},
       {550, 230, 180, 60},
       {1160, 650, 100, 50},
       {20, 10, 1240, 60}},
      {{2560, 1440},
       {1080, 440, 400, 160},
       {1100, 460, 360, 120},
       {2320, 1300, 200, 100},
       {40, 20, 2480, 120}},
      {{640, 360}, {270, 110, 100, 40}, {275, 115, 90, 30}, {580, 325, 50, 25}, {10, 5, 620, 30}},
  };
  // One layout goes through the sizes in turn, so a rectangle must follow from the current screen
  // size alone and not from the one before.
  LayoutScreen screen;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    screen.ui.setScreenSize(c.screen);
    expectRect(screen.button->screenRect(), c.button);
    expectRect(screen.label->screenRect(), c.label);
    expectRect(screen.badge->screenRect(), c.badge);
    expectRect(screen.bar->screenRect(), c.bar);
  }
}

// When the window's shape differs from the reference, sizes and offsets grow by a factor of about
// 1.2247 while anchors still follow the real window. The badge's right edge is thus at 1920 -
// 24.5.
TEST(RectTransform, AWiderWindowKeepsCornersAndCentresInPlace) {
  LayoutScreen screen;
  // Half a step towards each of the width ratio (1.5) and the height ratio (1).
  const float factor = std::sqrt(1.5f);
  screen.ui.setScreenSize({1920, 720});
  const Vec4 badge = screen.badge->screenRect();
  EXPECT_NEAR(badge.x + badge.z, 1920 - 20 * factor, 1e-3f);
  EXPECT_NEAR(badge.y + badge.w, 720 - 20 * factor, 1e-3f);
  EXPECT_NEAR(badge.z, 100 * factor, 1e-3f);
  const Vec4 button = screen.button->screenRect();
  EXPECT_NEAR(button.x + button.z / 2, 960, 1e-3f);
  EXPECT_NEAR(button.y + button.w / 2, 360 - 100 * factor, 1e-3f);
  const Vec4 bar = screen.bar->screenRect();
  EXPECT_NEAR(bar.x, 20 * factor, 1e-3f);
  EXPECT_NEAR(bar.x + bar.z, 1920 - 20 * factor, 1e-3f);
}

TEST(RectTransform, LocalPositionMovesAndLocalScaleShrinksAboutThePivot) {
  test::UiFixture fixture;
  SceneObject* root = fixture.canvas("Canvas");
  RectTransform* panel = fixture.element(*root, "Panel", {0, 0}, {100, 100});
  // Its own lower-left corner is pinned to the parent's top-right one, so any error in the
  // parent's scaling shows up in its position.
  RectTransform* cornerRect = fixture.element(panel->object(), "Corner", {0, 0}, {20, 20});
  cornerRect->anchorMin = cornerRect->anchorMax = {1, 1};
  cornerRect->pivot = {0, 0};

  // The pivot is in the centre, so half of 100 leaves 25 on either side of (640, 360).
  panel->transform().setLocalScale({0.5f, 0.5f, 1});
  expectRect(panel->screenRect(), {615, 335, 50, 50});
  // The child shrinks with its parent and stays at its parent's top-right corner.
  expectRect(cornerRect->screenRect(), {665, 385, 10, 10});

  // The move is in canvas units and doubles with the window: the centre is at 1280 + 60 and the
  // half-scaled panel is 100 wide, so its left edge is at 1290.
  panel->transform().setLocalPosition({30, 0, 0});
  fixture.ui.setScreenSize({2560, 1440});
  expectRect(panel->screenRect(), {1290, 670, 100, 100});
  expectRect(cornerRect->screenRect(), {1390, 770, 20, 20});
}

TEST(RectTransform, SetSizeGivesAStretchedElementThatSize) {
  test::UiFixture fixture;
  SceneObject* root = fixture.canvas("Canvas");
  RectTransform* panel = fixture.element(*root, "Panel", {0, 0}, {400, 100});
  RectTransform* underline = fixture.element(panel->object(), "Underline", {0, 0}, {0, 4});
  underline->anchorMin = {0, 0.5f};
  underline->anchorMax = {1, 0.5f};
  EXPECT_EQ(underline->size(), Vec2(400, 4));

  // The size is stored relative to the stretched span, so 350 within a parent of 400 becomes a
  // sizeDelta of -50. With the parent at 500 that gives 450.
  underline->setSize({350, underline->size().y});
  EXPECT_EQ(underline->size(), Vec2(350, 4));
  EXPECT_EQ(underline->sizeDelta, Vec2(-50, 4));
  // Still stretched: it follows its parent's width from there on.
  panel->sizeDelta.x = 500;
  EXPECT_EQ(underline->size(), Vec2(450, 4));
}

}  // namespace
}  // namespace kv
