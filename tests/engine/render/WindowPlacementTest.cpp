#include <gtest/gtest.h>

#include "engine/render/WindowPlacement.h"

namespace kv::render {
namespace {

struct PlacementCase {
  const char* name;
  glm::ivec2 requested;
  ScreenArea usable;
  ScreenArea expected;
};

class WindowPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTest, CentresTheWindowAndShrinksItOnlyToFitKeepingItsAspect) {
  const PlacementCase& row = GetParam();
  const ScreenArea placed = placeWindow(row.requested, row.usable);
  EXPECT_EQ(placed.origin, row.expected.origin);
  EXPECT_EQ(placed.size, row.expected.size);
}

// Room for the drawing area on a display's free area, once the frame has its share.
constexpr glm::ivec2 room(glm::ivec2 usable) {
  return usable - kWindowFrameAllowance;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowPlacementTest,
    ::testing::Values(
        // Fits with room to spare: as asked, in the middle of the free area below a top panel.
        PlacementCase{"SmallerThanTheDisplay",
                      {1280, 720},
                      {{0, 32}, {1920, 1048}},
                      {{320, 32 + 164}, {1280, 720}}},
        // Exactly the room there is: not a pixel smaller.
        PlacementCase{"ExactFit",
                      room({1280, 720}),
                      {{0, 0}, {1280, 720}},
                      {kWindowFrameAllowance / 2, room({1280, 720})}},
        // As large as the whole display: the frame would push it off, so it shrinks a little.
        PlacementCase{
            "AsLargeAsTheDisplay", {1280, 720}, {{0, 0}, {1280, 720}}, {{43, 24}, {1194, 672}}},
        // Larger both ways (a tablet's size on a laptop): the height limits it, 2048x1536 at 4:3.
        PlacementCase{
            "LargerThanTheDisplay", {2048, 1536}, {{0, 0}, {1366, 768}}, {{203, 24}, {960, 720}}},
        // A landscape window on a portrait display: the width limits it, 16:9 kept.
        PlacementCase{"LandscapeOnAPortraitDisplay",
                      {1280, 720},
                      {{0, 0}, {1080, 1920}},
                      {{8, 661}, {1064, 598}}},
        // The free area starts right of a dock on a second display.
        PlacementCase{"OffsetFreeArea",
                      {3840, 2160},
                      {{1920 + 64, 0}, {1856, 1080}},
                      {{1920 + 64 + 11, 24}, {1834, 1032}}},
        // A portrait request taller than the display: narrower too, 9:16 kept.
        PlacementCase{
            "PortraitRequestTooTall", {720, 1280}, {{0, 0}, {1024, 600}}, {{357, 24}, {310, 552}}}),
    [](const ::testing::TestParamInfo<PlacementCase>& row) { return row.param.name; });

}  // namespace
}  // namespace kv::render
