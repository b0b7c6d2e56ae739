#include <gtest/gtest.h>

#include <memory>

#include "engine/render/GlBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kv {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;  // a quarter of the reference: one pixel per four units

// The interface drawn for real on the offscreen backend.
class UiPixelTest : public testing::Test, public test::UiFixture {
 protected:
  static void SetUpTestSuite() {
    backend_ = render::GlBackend::createOffscreen(kWidth, kHeight).release();
  }
  static void TearDownTestSuite() {
    delete backend_;
    backend_ = nullptr;
  }

  void SetUp() override {
    if (!backend_) {
      GTEST_SKIP() << "SDL's offscreen video driver could not create an OpenGL 3.3 context here";
    }
    input.setScreenSize({kWidth, kHeight});
    SceneObject* root = canvas("Canvas");
    button = image(*root, "Play", {-200, 0}, {400, 200})->object().addComponent<Button>();
    button->normalColor = {0.2f, 0.6f, 0.9f, 1};
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    gauge = image(*root, "Gauge", {200, 0}, {400, 200}, {1, 0, 0, 1});
    gauge->type = ImageType::Filled;
    gauge->fillAmount = 0.5f;
  }

  // `extra`: a further camera to draw, e.g. one inside the interface.
  render::Image draw(const render::CameraView* extra = nullptr) {
    render::RenderFrame frame;
    render::CameraView camera;
    camera.clearColour = {0, 0, 0.5f, 1};
    frame.addCamera(camera);
    if (extra) frame.addCamera(*extra);
    ui.emit(frame, Vec2(backend_->drawableSize()));
    backend_->submit(frame);
    render::Image image;
    EXPECT_TRUE(backend_->capture(image));
    return image;
  }

  static void expectColour(const render::Image& image, glm::ivec2 at, glm::ivec3 expected) {
    const uint8_t* p = image.pixel(at.x, at.y);
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_NEAR(p[channel], expected[channel], 3)
          << "channel " << channel << " at " << at.x << "," << at.y;
    }
  }

  static render::GlBackend* backend_;
  Button* button = nullptr;
  Image* gauge = nullptr;
};

render::GlBackend* UiPixelTest::backend_ = nullptr;

TEST_F(UiPixelTest, TheButtonsColourFillsItsRectAndChangesWhilePressed) {
  // The button covers pixels 60..160 x 65..115.
  const render::Image idle = draw();
  expectColour(idle, {110, 90}, {51, 153, 230});
  expectColour(idle, {62, 67}, {51, 153, 230});
  expectColour(idle, {57, 90}, {0, 0, 128});
  expectColour(idle, {110, 118}, {0, 0, 128});

  press({110, 90});
  expectColour(draw(), {110, 90}, {128, 128, 128});
  release({110, 90});
  expectColour(draw(), {110, 90}, {51, 153, 230});
}

TEST_F(UiPixelTest, AFilledImageDrawsOnlyItsFillAmount) {
  // The gauge spans pixels 160..260; half of it is filled from the left.
  const render::Image half = draw();
  expectColour(half, {180, 90}, {255, 0, 0});
  expectColour(half, {240, 90}, {0, 0, 128});
  gauge->fillAmount = 1.0f;
  expectColour(draw(), {240, 90}, {255, 0, 0});
}

// A camera with an interface order draws over the canvases below it and under the others: here
// it fills the middle of the screen (its clear shows where it drew) between a green canvas under
// it and a white one over its left half.
TEST_F(UiPixelTest, ACameraInsideTheInterfaceDrawsBetweenTheCanvases) {
  button->object().setActive(false);
  gauge->object().setActive(false);
  image(*canvas("Under", 0), "Green", {0, 0}, {1280, 720}, {0, 1, 0, 1});
  image(*canvas("Over", 2), "White", {-320, 0}, {640, 720}, {1, 1, 1, 1});
  render::CameraView inside;
  inside.clearColour = {1, 0, 0, 1};
  inside.viewport = {0.25f, 0.25f, 0.5f, 0.5f};
  inside.interfaceOrder = 1;
  const render::Image picture = draw(&inside);
  expectColour(picture, {200, 90}, {255, 0, 0});      // the camera over the green canvas
  expectColour(picture, {120, 90}, {255, 255, 255});  // the white canvas over the camera
  expectColour(picture, {300, 20}, {0, 255, 0});      // outside the camera's viewport
  inside.interfaceOrder = render::CameraView::kUnderInterface;
  // By default a camera draws under the whole interface.
  expectColour(draw(&inside), {200, 90}, {0, 255, 0});
}

}  // namespace
}  // namespace kv
