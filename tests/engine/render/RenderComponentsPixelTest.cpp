/*
 * Draws a small scene with a real OpenGL backend and compares single pixels with the colours its
 * templates describe. SetUp writes the asset files, starts an offscreen Engine and loads the
 * scene; a test then steps one frame through draw(), reads it back and looks up pixels by world
 * position through the main camera. Where no OpenGL context can be made, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/GlBackend.h"
#include "engine/render/GlowEffect.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv {
namespace {

// With the camera's orthographicSize of 5 as half the view's height, a world unit is 240 / 10 = 24
// pixels. The view then reaches 160 / 24, about 6.7 units, to either side, so the boxes at x = -3
// and 3 are well inside.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A data folder with templates that describe their meshes and materials inline and by file
// name, and a scene that places them in front of a camera.
class RenderComponentsPixelTest : public testing::Test {
 protected:
  // This is in SetUp and not in a constructor because GTEST_SKIP and ASSERT_* leave the function
  // with a return, which a constructor does not allow.
  void SetUp() override {
    // The materials are unlit, so a pixel has exactly the colour written here and can be compared
    // without a tolerance.
    write(assets_ / "Props/RedBox.json", R"({
      "name": "RedBox",
      "components": [
        { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box", "size": [2, 2, 2] } ] } },
        { "type": "MeshRenderer", "materials": [ { "color": [1, 0, 0], "lit": false } ] }
      ] })");
    // The second part spans y from 0.75 to 1.25, above the first, which ends at 0.5. A sample one
    // unit above the slab's centre therefore hits the second material alone.
    write(assets_ / "Meshes/Slab.json",
          R"({ "parts": [ { "shape": "box", "size": [2, 1, 0.5], "material": 0 },
                          { "shape": "box", "size": [0.5, 0.5, 0.5], "position": [0, 1, 0],
                            "material": 1 } ] })");
    write(assets_ / "Materials/Blue.json", R"({ "color": "#0000ff", "lit": false })");
    // The second material takes `lit` from its base and replaces the colour: unlit cyan.
    write(assets_ / "Props/BlueSlab.json", R"({
      "name": "BlueSlab",
      "components": [
        { "type": "MeshFilter", "mesh": "Slab" },
        { "type": "MeshRenderer",
          "materials": [ "Blue", { "base": "Blue", "color": [0, 1, 1] } ] }
      ] })");
    // The box on layer 4 gets a name of its own, so a search for "RedBox" does not mean that one.
    // The glow starts disabled, and a test switches it on.
    write(assets_ / "scenes/Pixels.json", R"({ "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [
          { "type": "Camera", "orthographic": true, "orthographicSize": 5,
            "backgroundColor": [0, 0, 0], "cullingMask": [0] },
          { "type": "GlowEffect", "enabled": false } ] },
      { "template": "Props/RedBox", "position": [-3, 0, 0] },
      { "template": "Props/BlueSlab", "position": [3, 0, 0] },
      { "template": "Props/RedBox", "name": "Hidden", "position": [0, 3, 0], "layer": 4 },
      { "name": "Sprite", "position": [0, -2.5, 0],
        "components": [ { "type": "SpriteRenderer", "color": [1, 1, 0], "size": [1, 1] } ] },
      { "name": "Line",
        "components": [ { "type": "LineRenderer", "positions": [[-5, -4.5, 0], [5, -4.5, 0]],
                          "width": 0.4, "color": [1, 0, 1] } ] },
      { "name": "Label", "position": [0, 4.5, 0],
        "components": [ { "type": "TextMesh", "text": "Sector 01", "fontSize": 5 } ] }
    ] })");

    EngineOptions options = test::headlessOptions(assets_.path());
    options.video = VideoOutput::Offscreen;
    options.videoWidth = kWidth;
    options.videoHeight = kHeight;
    engine_ = std::make_unique<Engine>(options);
    // The engine can come up with another backend when the context fails, so the type of the
    // backend is what decides.
    if (!dynamic_cast<render::GlBackend*>(&engine_->render().backend())) {
      GTEST_SKIP() << "SDL's offscreen video driver could not create an OpenGL 3.3 context here";
    }
    ASSERT_TRUE(engine_->world().loadSceneNow("Pixels"));
    ASSERT_TRUE(engine_->resources().errors().empty()) << engine_->resources().errors().lines()[0];
  }

  // step() draws the frame that capture() then reads, so changes to the scene have to be made
  // before this call. EXPECT is used because ASSERT needs a function returning void.
  render::Image draw() {
    engine_->step();
    render::Image image;
    EXPECT_TRUE(engine_->render().backend().capture(image));
    return image;
  }

  // The pixel the main camera shows a world point at.
  glm::ivec3 colourAt(const render::Image& image, const Vec3& world) const {
    // For (-3, 0, 0) this is 160 - 3 * 24 = 88 across and 120 up. The scene must be loaded, as
    // Camera::main() comes from it.
    const Vec3 screen = Camera::main()->worldToScreenPoint(world);
    const uint8_t* p = image.pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    return {p[0], p[1], p[2]};
  }

  test::ScratchDirectory assets_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(RenderComponentsPixelTest, TemplatesDrawTheirMeshesAndMaterialsFromTheSceneCamera) {
  // Opened before the drawing, so that errors logged during the frame are counted at the end.
  test::LogCapture log;
  const render::Image image = draw();
  ASSERT_EQ(image.width, kWidth);
  EXPECT_EQ(colourAt(image, {-3, 0, 0}), glm::ivec3(255, 0, 0)) << "inline mesh and material";
  EXPECT_EQ(colourAt(image, {3, 0, 0}), glm::ivec3(0, 0, 255)) << "mesh and material files";
  EXPECT_EQ(colourAt(image, {3, 1, 0}), glm::ivec3(0, 255, 255)) << "second part, second material";
  // Without the culling mask this box would cover y from 2 to 4 and the pixel would be red.
  EXPECT_EQ(colourAt(image, {0, 3, 0}), glm::ivec3(0, 0, 0)) << "layer 4 is not in the mask";
  EXPECT_EQ(colourAt(image, {0, -2.5f, 0}), glm::ivec3(255, 255, 0)) << "sprite";
  EXPECT_EQ(colourAt(image, {0, -4.5f, 0}), glm::ivec3(255, 0, 255)) << "line";
  // Between the objects: the red box ends at x = -2 and y = -1, and the sprite begins at x = -0.5.
  EXPECT_EQ(colourAt(image, {-1.5f, -1.5f, 0}), glm::ivec3(0, 0, 0)) << "background";
  EXPECT_GT(engine_->render().stats().glyphs, 0u) << "the label's text";
  EXPECT_EQ(engine_->render().stats().glowPasses, 0u);
  EXPECT_TRUE(log.errors().empty());
}

// Both boxes come from one template and start with the same material. Changing one must show on
// screen and leave the other red. The glow is on here, and the box must still have its exact
// colour after that pass.
TEST_F(RenderComponentsPixelTest, ChangingOneRendererLeavesItsCopiesAlone) {
  SceneObject* left = engine_->world().find("RedBox");
  ASSERT_NE(left, nullptr);
  left->getComponent<Renderer>()->setColor(0, {0, 1, 0, 1});
  Camera::main()->getComponent<GlowEffect>()->setEnabled(true);
  const render::Image image = draw();
  EXPECT_EQ(colourAt(image, {-3, 0, 0}), glm::ivec3(0, 255, 0));
  EXPECT_EQ(engine_->render().stats().glowPasses, 1u);
  SceneObject* hidden = engine_->world().find("Hidden");
  EXPECT_EQ(hidden->getComponent<Renderer>()->color(0), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace kv
