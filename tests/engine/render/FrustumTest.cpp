/*
 * Checks the camera mathematics against values worked out by hand: the axes a rotation gives,
 * where points land on the screen, and which boxes a view volume keeps. The tests fill in a
 * CameraView and pass it to viewProjection() or to Frustum::ofCamera(), so no graphics context is
 * needed. The axes are x right, y up and z into the screen.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/render/Frustum.h"
#include "engine/render/ViewMath.h"

namespace kv::render {
namespace {

constexpr float kAspect = 16.0f / 9.0f;

// The box reaches 0.5 to each side of its centre, which decides the cases near an edge.
Aabb unitBoxAt(const glm::vec3& centre) {
  return Aabb::fromCenterExtents(centre, glm::vec3(0.5f));
}

TEST(ViewMathTest, EulerAnglesComposeYThenXThenZ) {
  // (x, y) = (90, 90) tells the orders apart: Ry*Rx*Rz turns forward straight down.
  const struct {
    // In the (90, 90, 0) row the x turn points forward down and the y turn leaves it there. In the
    // opposite order the y turn would swing it to +x, and the x turn would leave it at +x.
    glm::vec3 euler;
    glm::vec3 right, up, forward;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {{90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{90, 90, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
      {{0, 90, 90}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    const glm::quat r = view::fromEulerDegrees(c.euler);
    EXPECT_LT(glm::distance(view::right(r), c.right), 1e-5f);
    EXPECT_LT(glm::distance(view::up(r), c.up), 1e-5f);
    EXPECT_LT(glm::distance(view::forward(r), c.forward), 1e-5f);
  }
}

TEST(ViewMathTest, ScreenShowsXRightYUpAndZIntoTheScreen) {
  CameraView camera;
  camera.position = {0, 0, -10};
  const glm::mat4 vp = view::viewProjection(camera, 1.0f);
  // Captures vp, which was built from the camera's first position. Later changes to camera do not
  // reach it, so the turned camera below needs a matrix of its own.
  auto ndc = [&](const glm::vec3& p) {
    const glm::vec4 clip = vp * glm::vec4(p, 1.0f);
    return glm::vec3(clip) / clip.w;
  };
  EXPECT_GT(ndc({1, 0, 0}).x, 0.0f);
  EXPECT_GT(ndc({0, 1, 0}).y, 0.0f);
  EXPECT_LT(ndc({0, 0, -5}).z, ndc({0, 0, 5}).z) << "farther along +z must be deeper";

  // A turned camera: its own right is the screen's right.
  camera.rotation = view::fromEulerDegrees({0, 90, 0});
  camera.position = {0, 0, 0};
  const glm::mat4 turned = view::viewProjection(camera, 1.0f);
  // After the 90 degree turn forward is +x and right is -z, so this point lies 5 ahead of the
  // camera and 1 to its right.
  const glm::vec4 clip = turned * glm::vec4(5, 0, -1, 1);
  EXPECT_GT(clip.x / clip.w, 0.0f);
}

// The box at x = 9 spans 8.5 to 9.5 and so crosses the edge at 8.9. At size 15 the half-width is
// 26.7, which takes in the box at 20 but not the one at 40. Size scales only width and height, so
// the two depth cases stay hidden at both sizes.
TEST(FrustumTest, OrthographicViewKeepsWhatItsSizeCovers) {
  CameraView camera;
  camera.position = {0, 0, -10};
  camera.orthographicSize = 5.0f;  // half-width 5 * 16/9 = 8.9
  const struct {
    std::string what;
    Aabb box;
    bool visibleAtSize5;
    bool visibleAtSize15;
  } cases[] = {
      {"in the middle", unitBoxAt({0, 0, 0}), true, true},
      {"straddling the right edge", unitBoxAt({9.0f, 0, 0}), true, true},
      {"right of the view", unitBoxAt({20, 0, 0}), false, true},
      {"above the view", unitBoxAt({0, 12, 0}), false, true},
      {"behind the camera", unitBoxAt({0, 0, -20}), false, false},
      {"past the far plane", unitBoxAt({0, 0, 1000}), false, false},
      {"far right even when zoomed out", unitBoxAt({40, 0, 0}), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case because the previous one left the size at 15.
    camera.orthographicSize = 5.0f;
    EXPECT_EQ(Frustum::ofCamera(camera, kAspect).intersects(c.box), c.visibleAtSize5);
    camera.orthographicSize = 15.0f;
    EXPECT_EQ(Frustum::ofCamera(camera, kAspect).intersects(c.box), c.visibleAtSize15);
  }
}

// The box at height 7 starts at 6.5. At distance 10 its far face, at 10.5, has a half-height of
// only 6.06, so it is outside; at distance 20 the half-height is about 11.5 and the same height
// fits. The box at 5.5 spans 5 to 6 and is kept although it crosses the edge.
TEST(FrustumTest, PerspectiveViewIsAConeOfItsFieldOfView) {
  CameraView camera;
  camera.projection = Projection::Perspective;
  camera.fieldOfView = 60.0f;  // half-angle 30: at distance 10 the half-height is 5.77
  camera.farPlane = 100.0f;
  const struct {
    std::string what;
    Aabb box;
    bool visible;
  } cases[] = {
      {"ahead", unitBoxAt({0, 0, 10}), true},
      {"behind", unitBoxAt({0, 0, -10}), false},
      {"inside the top edge", unitBoxAt({0, 5.5f, 10}), true},
      {"outside the top edge", unitBoxAt({0, 7.0f, 10}), false},
      {"further off-axis but farther away", unitBoxAt({0, 7.0f, 20}), true},
      {"closer than the near plane", Aabb::fromCenterExtents({0, 0, 0.1f}, glm::vec3(0.05f)),
       false},
      {"beyond the far plane", unitBoxAt({0, 0, 150}), false},
      {"empty box", Aabb{}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Frustum::ofCamera(camera, kAspect).intersects(c.box), c.visible);
  }
}

TEST(FrustumTest, FollowsTheCameraRotation) {
  CameraView camera;
  camera.projection = Projection::Perspective;
  camera.rotation = view::fromEulerDegrees({0, 90, 0});  // looking along +x
  const Frustum frustum = Frustum::ofCamera(camera, kAspect);
  EXPECT_TRUE(frustum.intersects(unitBoxAt({10, 0, 0})));
  // This box would be straight ahead of an unturned camera, so a frustum that ignored the rotation
  // would fail here.
  EXPECT_FALSE(frustum.intersects(unitBoxAt({0, 0, 10})));
  EXPECT_TRUE(frustum.contains({10, 0, 0}));
  EXPECT_FALSE(frustum.contains({-10, 0, 0}));
}

}  // namespace
}  // namespace kv::render
