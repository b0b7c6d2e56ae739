#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlBackend.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/TextureGenerators.h"
#include "engine/render/ViewMath.h"

namespace kv::render {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// One offscreen context for the whole suite: contexts are slow to make on a software driver.
class GlBackendPixelTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { backend_ = GlBackend::createOffscreen(kWidth, kHeight).release(); }
  static void TearDownTestSuite() {
    delete backend_;
    backend_ = nullptr;
  }

  void SetUp() override {
    if (!backend_) {
      GTEST_SKIP() << "SDL's offscreen video driver could not create an OpenGL 3.3 context here";
    }
    backend_->resize(kWidth, kHeight);
    frame_.clear();
    camera_ = {};
    camera_.position = {0, 0, -10};
    camera_.orthographicSize = 5.0f;
    camera_.clearColour = {0, 0, 0.5f, 1};
    frame_.light.direction = {0, 0, 1};  // straight into the screen: faces towards us are lit
    frame_.light.colour = glm::vec3(0.6f);
    frame_.light.ambient = glm::vec3(0.2f);
  }

  Image render() {
    backend_->submit(frame_);
    Image image;
    EXPECT_TRUE(backend_->capture(image));
    return image;
  }

  // Where a world point lands in the image of camera_.
  glm::ivec2 pixelOf(const glm::vec3& world) const {
    const glm::vec4 clip = view::viewProjection(camera_, static_cast<float>(kWidth) / kHeight) *
                           glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth),
            static_cast<int>((ndc.y * 0.5f + 0.5f) * kHeight)};
  }

  static glm::ivec4 rgba(const Image& image, glm::ivec2 at) {
    const uint8_t* p = image.pixel(at.x, at.y);
    return {p[0], p[1], p[2], p[3]};
  }

  static void expectColour(const Image& image, glm::ivec2 at, glm::ivec3 expected,
                           int tolerance = 3) {
    const glm::ivec4 got = rgba(image, at);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(got[c], expected[c], tolerance)
          << "channel " << c << " at pixel (" << at.x << ", " << at.y << ")";
    }
  }

  void addBox(const Mesh& mesh, const Material& material, const glm::vec3& position,
              uint32_t layer = 0) {
    const Material* list[] = {&material};
    frame_.addMesh(mesh, list, glm::translate(glm::mat4(1.0f), position), layer);
  }

  static GlBackend* backend_;
  RenderFrame frame_;
  CameraView camera_;
};

GlBackend* GlBackendPixelTest::backend_ = nullptr;

TEST_F(GlBackendPixelTest, ColouredBoxesLandWhereTheCameraPutsThem) {
  const Mesh cube(primitives::box({2, 2, 2}), "cube");
  Material red;
  red.colour = {1, 0, 0, 1};
  red.lit = false;
  Material green;
  green.colour = {0, 1, 0, 1};
  Material hidden;
  hidden.colour = {1, 1, 1, 1};
  hidden.lit = false;
  addBox(cube, red, {-3, 0, 0});
  addBox(cube, green, {3, 0, 0});
  addBox(cube, hidden, {0, 3, 0}, 7);  // layer the camera does not see
  camera_.cullingMask = ~(1u << 7);
  frame_.addCamera(camera_);

  const Image image = render();
  ASSERT_EQ(image.width, kWidth);
  expectColour(image, pixelOf({-3, 0, 0}), {255, 0, 0});
  // Lit front face: (ambient 0.2 + light 0.6) x green. Were the wrong faces culled, the inside
  // of the back face (turned away from the light) would show at 0.2 instead.
  expectColour(image, pixelOf({3, 0, 0}), {0, 204, 0});
  expectColour(image, pixelOf({0, 3, 0}), {0, 0, 128});
  expectColour(image, pixelOf({0, -4, 0}), {0, 0, 128});
  EXPECT_EQ(backend_->stats().meshItems, 2u);
  EXPECT_EQ(backend_->stats().meshBatches, 2u);
}

}  // namespace
}  // namespace kv::render
