#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/render/ViewMath.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace kv {
namespace {

constexpr float kPitch = 40.0f;

// The game's view: an orthographic camera tilted down 40 degrees, looking at the origin from
// 20 units away, on a 1280 x 720 screen.
class CameraTest : public testing::Test {
 protected:
  CameraTest() : engine_(test::headlessOptions()) {
    camera_ = test::makeCamera(engine_.world(), 5.0f, "Main Camera");
    Transform& t = camera_->transform();
    t.setEulerAngles({kPitch, 0, 0});
    t.setPosition(-t.forward() * 20.0f);
  }

  // Where a ray meets the ground plane y = 0.
  static Vec3 groundHit(const Ray& ray) {
    return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  }

  Engine engine_;
  Camera* camera_ = nullptr;
};

TEST_F(CameraTest, RaysThroughKnownPixelsOfATiltedOrthographicCameraMeetTheGroundWhereExpected) {
  const float halfHeightOnGround = 5.0f / std::sin(glm::radians(kPitch));
  const float halfWidth = 5.0f * 1280.0f / 720.0f;
  const struct {
    Vec2 pixel;
    Vec3 ground;
  } cases[] = {
      {{640, 360}, {0, 0, 0}},                         // centre of the screen
      {{640, 720}, {0, 0, halfHeightOnGround}},        // top edge: farther away
      {{640, 0}, {0, 0, -halfHeightOnGround}},         // bottom edge (y grows upwards)
      {{1280, 360}, {halfWidth, 0, 0}},                // right edge
      {{0, 0}, {-halfWidth, 0, -halfHeightOnGround}},  // bottom-left corner, the origin
      {{960, 540}, {halfWidth / 2, 0, halfHeightOnGround / 2}},
  };
  const Vec3 forward = camera_->transform().forward();
  for (const auto& c : cases) {
    const Ray ray = camera_->screenPointToRay(c.pixel);
    EXPECT_NEAR(glm::length(ray.direction - forward), 0.0f, 1e-5f) << "parallel rays";
    const Vec3 hit = groundHit(ray);
    EXPECT_NEAR(hit.x, c.ground.x, 1e-3f) << c.pixel.x << ", " << c.pixel.y;
    EXPECT_NEAR(hit.z, c.ground.z, 1e-3f) << c.pixel.x << ", " << c.pixel.y;
    // The ray starts on the near plane.
    EXPECT_NEAR(glm::dot(ray.origin - camera_->transform().position(), forward), camera_->nearClip,
                1e-4f);
  }
}

// What the renderer draws and what the camera reports must agree, for every kind of camera.
TEST_F(CameraTest, ScreenPointsMatchWhereTheRendererDrawsAndRoundTrip) {
  struct Setup {
    bool orthographic;
    Vec4 rect;
  };
  const Setup setups[] = {
      {true, {0, 0, 1, 1}}, {false, {0, 0, 1, 1}}, {false, {0.5f, 0.25f, 0.5f, 0.5f}}};
  const Vec3 points[] = {{0, 0, 0}, {3, 1, 2}, {-4, 0.5f, -1}};
  for (const Setup& setup : setups) {
    camera_->orthographic = setup.orthographic;
    camera_->rect = setup.rect;
    const render::CameraView view = camera_->view();
    const glm::ivec4 viewport = render::view::viewportPixels(view, 1280, 720);
    const glm::mat4 toClip = render::view::viewProjection(view, camera_->aspect());
    for (const Vec3& point : points) {
      const Vec4 clip = toClip * Vec4(point, 1.0f);
      const Vec2 ndc = Vec2(clip) / clip.w;
      const Vec2 drawnAt{viewport.x + (ndc.x + 1) * 0.5f * viewport.z,
                         viewport.y + (ndc.y + 1) * 0.5f * viewport.w};
      const Vec3 screen = camera_->worldToScreenPoint(point);
      EXPECT_NEAR(screen.x, drawnAt.x, 0.01f);
      EXPECT_NEAR(screen.y, drawnAt.y, 0.01f);
      EXPECT_NEAR(screen.z, glm::dot(point - view.position, camera_->transform().forward()), 1e-4f);

      const Vec3 back = camera_->screenToWorldPoint(screen);
      EXPECT_NEAR(glm::length(back - point), 0.0f, 1e-3f);

      // The ray through that pixel passes through the point.
      const Ray ray = camera_->screenPointToRay(Vec2(screen));
      const Vec3 toPoint = point - ray.origin;
      EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 2e-3f);
    }
  }
  EXPECT_NEAR(camera_->aspect(), 640.0f / 360.0f, 1e-5f);
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
  World& world = engine_.world();
  Camera* second = test::makeCamera(world, 5.0f, "Second");
  EXPECT_EQ(Camera::main(), camera_);

  Camera* tagged = test::makeCamera(world, 5.0f, "Tagged");
  tagged->object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);

  tagged->setEnabled(false);
  camera_->object().setActive(false);
  EXPECT_EQ(Camera::main(), second);
  second->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace kv
