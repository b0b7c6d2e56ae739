#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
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
    previousSink_ = log::setSink([this](log::Level level, std::string_view line) {
      if (level == log::Level::Error) errors_.emplace_back(line);
    });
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

  // Any OpenGL error or failed upload shows up in the error log; none may happen unnoticed.
  void TearDown() override {
    if (!backend_) return;
    log::setSink(previousSink_);
    for (const std::string& line : errors_) ADD_FAILURE() << "logged: " << line;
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
  log::Sink previousSink_;
  std::vector<std::string> errors_;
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
  // A mirrored copy (negative scale) must show its outside, lit the same way.
  const Material* greenList[] = {&green};
  frame_.addMesh(cube, greenList,
                 glm::scale(glm::translate(glm::mat4(1.0f), {0, -3, 0}), {-1, 1, 1}));
  addBox(cube, hidden, {0, 3, 0}, 7);  // layer the camera does not see
  camera_.cullingMask = ~(1u << 7);
  frame_.addCamera(camera_);

  const Image image = render();
  ASSERT_EQ(image.width, kWidth);
  expectColour(image, pixelOf({-3, 0, 0}), {255, 0, 0});
  // Lit front face: (ambient 0.2 + light 0.6) x green. Were the wrong faces culled, the inside
  // of the back face (turned away from the light) would show at 0.2 instead.
  expectColour(image, pixelOf({3, 0, 0}), {0, 204, 0});
  expectColour(image, pixelOf({0, -3, 0}), {0, 204, 0});
  expectColour(image, pixelOf({0, 3, 0}), {0, 0, 128});
  expectColour(image, pixelOf({0, -4.5f, 0}), {0, 0, 128});
  EXPECT_EQ(backend_->stats().meshItems, 3u);
  EXPECT_EQ(backend_->stats().meshBatches, 3u);
}

// Pixels that differ between two images of the same size, within an optional box.
int changedPixels(const Image& a, const Image& b, glm::ivec4 box = {0, 0, kWidth, kHeight}) {
  int changed = 0;
  for (int y = box.y; y < box.y + box.w; ++y) {
    for (int x = box.x; x < box.x + box.z; ++x) {
      const uint8_t* p = a.pixel(x, y);
      const uint8_t* q = b.pixel(x, y);
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++changed;
    }
  }
  return changed;
}

TEST_F(GlBackendPixelTest, PerspectiveShrinksWhatIsFarther) {
  const Mesh cube(primitives::box({1, 1, 1}), "cube");
  Material red;
  red.colour = {1, 0, 0, 1};
  red.lit = false;
  // On the camera's vertical centre line only the front faces show across a row: the side
  // faces are edge-on.
  addBox(cube, red, {0, -1.5f, 0});  // front face 9.5 units from the camera
  addBox(cube, red, {0, 1.5f, 10});  // 19.5 units
  camera_.projection = Projection::Perspective;
  camera_.fieldOfView = 40.0f;
  frame_.addCamera(camera_);
  const Image image = render();
  auto redRun = [&](glm::ivec2 at) {
    int left = at.x, right = at.x;
    while (left > 0 && image.pixel(left - 1, at.y)[0] > 200) --left;
    while (right < kWidth - 1 && image.pixel(right + 1, at.y)[0] > 200) ++right;
    return right - left + 1;
  };
  for (const float z : {-0.5f, 9.5f}) {
    SCOPED_TRACE(testing::Message() << "front face at z = " << z);
    const float y = z < 0.0f ? -1.5f : 1.5f;
    const int expected = pixelOf({0.5f, y, z}).x - pixelOf({-0.5f, y, z}).x;
    ASSERT_GT(rgba(image, pixelOf({0, y, z})).r, 200);
    EXPECT_NEAR(redRun(pixelOf({0, y, z})), expected, 2);
  }
  EXPECT_GT(pixelOf({0.5f, 0, -0.5f}).x - pixelOf({-0.5f, 0, -0.5f}).x,
            (pixelOf({0.5f, 0, 9.5f}).x - pixelOf({-0.5f, 0, 9.5f}).x) * 19 / 10);
}

TEST_F(GlBackendPixelTest, TextChangesPixelsOnlyWhereItIsDrawn) {
  ASSERT_NE(backend_->font(), nullptr) << "the DejaVu font should be installed";
  frame_.addCamera(camera_);
  const Image empty = render();

  // A 3D text centred on the world origin, one unit tall, and an interface text in a
  // bottom-left box.
  TextStyle style;
  style.size = 1.0f;
  frame_.addText("+250", style, glm::mat4(1.0f));
  TextStyle uiStyle;
  uiStyle.size = 20.0f;
  uiStyle.anchor = TextAnchor::LowerLeft;
  frame_.addUiText("Score 42", {10, 10, 200, 30}, uiStyle, 0);
  const Image withText = render();

  const glm::vec2 extent = TextLayout(*backend_->font()).measure("+250", 1.0f);
  const glm::ivec2 lo = pixelOf({-extent.x / 2, -extent.y / 2, 0});
  const glm::ivec2 hi = pixelOf({extent.x / 2, extent.y / 2, 0});
  const int inside3d = changedPixels(empty, withText, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
  const int insideUi = changedPixels(empty, withText, {10, 10, 120, 22});
  const int everywhere = changedPixels(empty, withText);
  EXPECT_GT(inside3d, 100);
  EXPECT_GT(insideUi, 60);
  EXPECT_EQ(everywhere, inside3d + insideUi) << "text drew outside its own boxes";
  EXPECT_GT(backend_->stats().glyphs, 10u);
}

// Outline and shadow come from one draw of each glyph: along a row through the middle of an
// 'I', the outline rings the stem at its set width, the shadow lies beside it where it is moved
// to, and an outline wider than the atlas has room for stays a ring instead of filling the
// glyph's quad.
TEST_F(GlBackendPixelTest, OutlinedAndShadowedTextKeepsItsLayersInOneDraw) {
  ASSERT_NE(backend_->font(), nullptr) << "the DejaVu font should be installed";
  camera_.clearColour = {0, 0, 0, 1};
  // Colours read off a row: k black, w white (fill), r red (outline), b blue (shadow); blends
  // along the edges are left out and runs of one colour written once.
  auto colours = [](const Image& image, int row) {
    std::string seen;
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = image.pixel(x, row);
      char c = '.';
      if (p[0] < 40 && p[1] < 40 && p[2] < 40) c = 'k';
      if (p[0] > 215 && p[1] > 215 && p[2] > 215) c = 'w';
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) c = 'r';
      if (p[2] > 100 && p[0] < 60 && p[1] < 60) c = 'b';
      if (c != '.' && (seen.empty() || seen.back() != c)) seen += c;
    }
    return seen;
  };
  struct Case {
    const char* name;
    float outlineWidth;
    glm::vec2 shadowOffset;
    const char* row;
    int outlinePixels;  // red pixels on each side of the stem
  };
  // The regular face is baked 48 pixels high with 9 of padding: drawn 120 high, an outline
  // has room for 8 baked pixels, 20 on the screen.
  const Case cases[] = {
      {"outline", 6.0f, {0, 0}, "krwrk", 6},
      {"shadow", 0.0f, {8, -8}, "kwbk", 0},
      {"outline wider than the atlas's padding", 60.0f, {0, 0}, "krwrk", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame_.clear();
    frame_.addCamera(camera_);
    TextStyle style;
    style.size = 120.0f;
    style.outlineColour = {1, 0, 0, c.outlineWidth > 0.0f ? 1.0f : 0.0f};
    style.outlineWidth = c.outlineWidth;
    style.shadowColour = {0, 0, 1, c.shadowOffset != glm::vec2(0.0f) ? 1.0f : 0.0f};
    style.shadowOffset = c.shadowOffset;
    frame_.addUiText("I", {0, 0, kWidth, kHeight}, style, 0);
    const Image image = render();
    EXPECT_EQ(backend_->stats().drawCalls, 1u) << "the camera's clear draws nothing";

    // The stem's middle row: halfway up the white in the centre column.
    int bottom = -1, top = -1;
    for (int y = 0; y < kHeight; ++y) {
      if (image.pixel(kWidth / 2, y)[1] > 215) {
        if (bottom < 0) bottom = y;
        top = y;
      }
    }
    ASSERT_GE(bottom, 0) << "no fill drawn";
    const int row = (bottom + top) / 2;
    EXPECT_EQ(colours(image, row), c.row);
    int red = 0;
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = image.pixel(x, row);
      red += p[0] > 128 && p[1] < 128 ? 1 : 0;
    }
    EXPECT_NEAR(red, 2 * c.outlinePixels, 3);
    // The quad reaches a padding beyond the glyph on every side: its corners are left alone.
    std::vector<GlyphQuad> quads;
    TextLayout(*backend_->font())
        .layout("I", 120.0f, TextAnchor::MiddleCenter, TextAlignment::Center, quads);
    ASSERT_EQ(quads.size(), 1u);
    const glm::vec2 centre{kWidth / 2.0f, kHeight / 2.0f};
    for (const glm::vec2 corner : {quads[0].min + 1.0f, quads[0].max - 1.0f}) {
      expectColour(image, glm::ivec2(centre + corner), {0, 0, 0}, 8);
    }
  }
}

// Whatever its material says: a sprite's texture fades out at its edges.
TEST_F(GlBackendPixelTest, SpriteBlendsByItsAlpha) {
  const Mesh cube(primitives::box({20, 4, 1}), "wall");
  Material white;
  white.lit = false;
  for (const BlendMode blend : {BlendMode::Alpha, BlendMode::Opaque}) {
    SCOPED_TRACE(blend == BlendMode::Alpha ? "alpha" : "opaque");
    frame_.clear();
    addBox(cube, white, {0, 2, 2});  // upper half of the view is white, behind the sprite
    camera_.clearColour = {0, 0, 0, 1};
    frame_.addCamera(camera_);
    SpriteItem sprite;
    sprite.colour = {1, 0, 0, 0.5f};
    sprite.size = {4, 4};
    sprite.texture = nullptr;
    sprite.blend = blend;
    frame_.addSprite(sprite);  // centred on the origin, half over white, half over black

    const Image image = render();
    expectColour(image, pixelOf({0, 1, 0}), {255, 128, 128});
    expectColour(image, pixelOf({0, -1, 0}), {128, 0, 0});
    expectColour(image, pixelOf({4, -1, 0}), {0, 0, 0});
  }
}

// A one-byte coverage texture (the font atlases) reads as white with the coverage as alpha.
TEST_F(GlBackendPixelTest, CoverageTexturesDrawAsWhiteWithTheirCoverageAsAlpha) {
  camera_.clearColour = {0, 0, 1, 1};
  frame_.addCamera(camera_);
  Texture coverage(2, 1, "coverage", TextureWrap::Clamp, TextureFilter::Nearest,
                   TextureFormat::Coverage);
  coverage.setPixel(0, 0, 0, 0, 0, 255);
  coverage.setPixel(1, 0, 0, 0, 0, 64);
  SpriteItem sprite;
  sprite.colour = {1, 0, 0, 1};
  sprite.size = {4, 4};
  sprite.texture = &coverage;
  frame_.addSprite(sprite);

  const Image image = render();
  expectColour(image, pixelOf({-1, 0, 0}), {255, 0, 0});
  expectColour(image, pixelOf({1, 0, 0}), {64, 0, 191});
}

TEST_F(GlBackendPixelTest, ParticleBurstBrightensAroundItsCentreInOneDraw) {
  camera_.clearColour = {0, 0, 0, 1};
  frame_.addCamera(camera_);
  const auto dot = textures::softDot(32);
  Material flame;
  flame.colour = {1, 0.6f, 0.2f, 1};
  flame.texture = dot;
  flame.blend = BlendMode::Additive;
  std::vector<Particle> burst;
  for (int i = 0; i < 40; ++i) {
    const float a = static_cast<float>(i) * 0.7f;
    const float r = 0.05f * static_cast<float>(i);
    burst.push_back({{r * std::cos(a), r * std::sin(a), 0}, 1.0f, {1, 1, 1, 0.5f}, 0.0f});
  }
  frame_.addParticles(flame, burst);

  const Image image = render();
  const glm::ivec4 centre = rgba(image, pixelOf({0, 0, 0}));
  EXPECT_GT(centre.r, 200) << "overlapping additive particles should saturate red";
  EXPECT_GT(centre.r, centre.b);
  expectColour(image, pixelOf({4, 3, 0}), {0, 0, 0});
  EXPECT_EQ(backend_->stats().particles, 40u);
  EXPECT_EQ(backend_->stats().drawCalls, 1u);
}

TEST_F(GlBackendPixelTest, GlowSpreadsLightBeyondEmissiveEdgesOnlyWhenOn) {
  const Mesh cube(primitives::box({2, 2, 2}), "core");
  Material hot;
  hot.colour = {0, 0, 0, 1};
  hot.emission = {1, 1, 1, 0};
  addBox(cube, hot, {0, 0, 0});
  camera_.clearColour = {0, 0, 0, 1};
  const glm::vec3 nearEdge{1.25f, 0, 0};  // just outside the box's right face

  camera_.glow.enabled = false;
  frame_.addCamera(camera_);
  const Image plain = render();
  EXPECT_EQ(backend_->stats().glowPasses, 0u);

  frame_.cameras.clear();
  camera_.glow.enabled = true;
  frame_.addCamera(camera_);
  const Image glowing = render();
  EXPECT_EQ(backend_->stats().glowPasses, 1u);

  expectColour(plain, pixelOf(nearEdge), {0, 0, 0});
  EXPECT_GT(rgba(glowing, pixelOf(nearEdge)).g, 20);
  expectColour(glowing, pixelOf({5, 4, 0}), {0, 0, 0});  // glow stays near bright pixels
  EXPECT_GT(changedPixels(plain, glowing), 500);
}

// Timings come back a few frames late and land on the passes that ran: a frame without a glow
// spends nothing on it.
TEST_F(GlBackendPixelTest, PassesAreTimedAFewFramesLate) {
  const Mesh cube(primitives::box({2, 2, 2}), "core");
  Material hot;
  hot.emission = {1, 1, 1, 0};
  addBox(cube, hot, {0, 0, 0});
  camera_.glow.enabled = true;
  frame_.addCamera(camera_);
  for (int i = 0; i <= GlPassTimer::kFramesInFlight + 1; ++i) render();
  if (!backend_->stats().gpuTimed) GTEST_SKIP() << "the driver has no timer queries";
  const auto ms = [&](RenderPass pass) {
    return backend_->stats().gpuMs[static_cast<std::size_t>(pass)];
  };
  EXPECT_GT(ms(RenderPass::Opaque), 0.0f);
  EXPECT_GT(ms(RenderPass::Glow), 0.0f);
  EXPECT_EQ(ms(RenderPass::Interface), 0.0f) << "no interface was drawn";

  frame_.cameras.clear();
  camera_.glow.enabled = false;
  frame_.addCamera(camera_);
  for (int i = 0; i <= GlPassTimer::kFramesInFlight + 1; ++i) render();
  EXPECT_EQ(ms(RenderPass::Glow), 0.0f);
  EXPECT_GT(ms(RenderPass::Opaque), 0.0f);
}

TEST_F(GlBackendPixelTest, InterfaceFillAmountCutsTheRect) {
  const glm::vec4 rect{40, 40, 200, 100};  // centre (140, 90)
  const struct {
    std::string what;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<glm::ivec2> filled;
    std::vector<glm::ivec2> empty;
  } cases[] = {
      {"horizontal half from the left",
       FillMethod::Horizontal,
       0,
       true,
       0.5f,
       {{42, 90}, {138, 90}},
       {{142, 90}, {238, 90}}},
      {"horizontal half from the right",
       FillMethod::Horizontal,
       1,
       true,
       0.5f,
       {{142, 90}, {238, 90}},
       {{42, 90}, {138, 90}}},
      {"vertical quarter from the bottom",
       FillMethod::Vertical,
       0,
       true,
       0.25f,
       {{140, 42}, {140, 63}},
       {{140, 67}, {140, 138}}},
      {"radial quarter clockwise from the top",
       FillMethod::Radial,
       2,
       true,
       0.25f,
       {{180, 120}, {230, 100}},
       {{100, 120}, {180, 60}, {100, 60}}},
      {"radial three quarters anticlockwise from the right",
       FillMethod::Radial,
       1,
       false,
       0.75f,
       {{180, 120}, {100, 120}, {100, 60}},
       {{180, 60}}},
      {"nothing at zero", FillMethod::Horizontal, 0, true, 0.0f, {}, {{42, 90}, {238, 90}}},
      {"everything at one", FillMethod::Radial, 0, true, 1.0f, {{42, 42}, {238, 138}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frame_.clear();
    frame_.addCamera(camera_);  // dark blue behind the interface
    UiItem item;
    item.rect = rect;
    item.colour = {1, 1, 1, 1};
    item.fill = c.method;
    item.fillOrigin = c.origin;
    item.fillClockwise = c.clockwise;
    item.fillAmount = c.amount;
    frame_.addUiRect(item);
    const Image image = render();
    for (glm::ivec2 p : c.filled) expectColour(image, p, {255, 255, 255});
    for (glm::ivec2 p : c.empty) expectColour(image, p, {0, 0, 128});
    expectColour(image, {20, 20}, {0, 0, 128});
  }
}

TEST_F(GlBackendPixelTest, InterfaceDrawsInSortingOrderOverEveryCamera) {
  frame_.addCamera(camera_);
  UiItem top;
  top.rect = {100, 100, 50, 50};
  top.colour = {1, 0, 0, 1};
  top.sortingOrder = 5;
  UiItem bottom = top;
  bottom.colour = {0, 1, 0, 1};
  bottom.sortingOrder = 1;
  UiItem halfSeeThrough = top;
  halfSeeThrough.rect = {125, 100, 50, 50};
  halfSeeThrough.colour = {1, 1, 1, 0.5f};
  halfSeeThrough.sortingOrder = 9;
  frame_.addUiRect(top);  // added first but sorted above `bottom`
  frame_.addUiRect(bottom);
  frame_.addUiRect(halfSeeThrough);
  const Image image = render();
  expectColour(image, {110, 120}, {255, 0, 0});
  expectColour(image, {140, 120}, {255, 128, 128});
  expectColour(image, {165, 120}, {128, 128, 191});
}

// Plain colours at full opacity are drawn without blending and replace what is under them;
// a see-through colour or a texture's own alpha still blends, in every kind of rect, and a
// blended item after an opaque one blends over it.
TEST_F(GlBackendPixelTest, OnlyPlainOpaqueInterfaceColoursReplaceWhatIsUnderThem) {
  Texture halfSeeThrough(4, 4, "half see-through", TextureWrap::Clamp, TextureFilter::Nearest);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) halfSeeThrough.setPixel(x, y, 255, 255, 255, 128);
  }
  struct Case {
    const char* name;
    glm::vec4 colour;
    const Texture* texture;
    FillMethod fill;
    float sliceBorder;
    glm::ivec3 expected;  // over a blue clear
  };
  const Case cases[] = {
      {"plain opaque rect", {1, 0, 0, 1}, nullptr, FillMethod::None, 0, {255, 0, 0}},
      {"plain opaque sliced", {1, 0, 0, 1}, nullptr, FillMethod::None, 8, {255, 0, 0}},
      {"plain opaque radial", {1, 0, 0, 1}, nullptr, FillMethod::Radial, 0, {255, 0, 0}},
      {"see-through rect", {1, 0, 0, 0.5f}, nullptr, FillMethod::None, 0, {128, 0, 128}},
      {"see-through texture", {1, 0, 0, 1}, &halfSeeThrough, FillMethod::None, 0, {128, 0, 128}},
      {"see-through texture, sliced",
       {1, 0, 0, 1},
       &halfSeeThrough,
       FillMethod::None,
       8,
       {128, 0, 128}},
      {"see-through texture, radial",
       {1, 0, 0, 1},
       &halfSeeThrough,
       FillMethod::Radial,
       0,
       {128, 0, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame_.clear();
    camera_.clearColour = {0, 0, 1, 1};
    frame_.addCamera(camera_);
    UiItem item;
    item.rect = {100, 100, 60, 60};
    item.colour = c.colour;
    item.texture = c.texture;
    item.fill = c.fill;
    item.sliceBorder = c.sliceBorder;
    item.sliceUv = 0.25f;
    frame_.addUiRect(item);
    UiItem over;
    over.rect = {140, 100, 40, 60};
    over.colour = {0, 1, 0, 0.5f};
    over.sortingOrder = 1;
    frame_.addUiRect(over);
    const Image image = render();
    expectColour(image, {120, 130}, c.expected);
    expectColour(image, {150, 130},
                 glm::ivec3(glm::vec3(c.expected) * 0.5f) + glm::ivec3(0, 128, 0));
    expectColour(image, {170, 130}, {0, 128, 128});
  }
}

// Under an opaque colour over the whole frame nothing is drawn (no camera, no interface item
// below it); what lies over it still is. A see-through or smaller rect hides nothing.
TEST_F(GlBackendPixelTest, NothingIsDrawnUnderAnOpaqueColourOverTheWholeFrame) {
  struct Case {
    const char* name;
    glm::vec4 rect;
    float alpha;
    uint32_t cameras;  // the world's camera and one inside the interface above the colour
  };
  const Case cases[] = {
      {"opaque over everything", {-10, -10, kWidth + 20, kHeight + 20}, 1.0f, 1},
      {"see-through", {0, 0, kWidth, kHeight}, 0.5f, 2},
      {"a pixel short", {0, 1, kWidth, kHeight}, 1.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame_.clear();
    camera_.clearColour = {0, 1, 0, 1};
    frame_.addCamera(camera_);
    CameraView above = camera_;
    above.interfaceOrder = 5;
    above.viewport = {0, 0, 0.25f, 0.25f};
    above.clearColour = {1, 1, 1, 1};
    frame_.addCamera(above);
    UiItem hidden;
    hidden.rect = {200, 100, 20, 20};
    hidden.colour = {0, 0, 1, 1};
    hidden.sortingOrder = 1;
    UiItem cover;
    cover.rect = c.rect;
    cover.colour = {1, 0, 0, c.alpha};
    cover.sortingOrder = 2;
    UiItem over = hidden;
    over.rect = {250, 100, 20, 20};
    over.sortingOrder = 3;
    frame_.addUiRect(hidden);
    frame_.addUiRect(cover);
    frame_.addUiRect(over);
    const Image image = render();
    EXPECT_EQ(backend_->stats().cameras, c.cameras);
    const uint8_t red = c.alpha < 1.0f ? 128 : 255;
    const uint8_t green = c.alpha < 1.0f ? 128 : 0;
    expectColour(image, {160, 200}, {red, green, 0});
    expectColour(image, {260, 110}, {0, 0, 255});
    expectColour(image, {20, 20}, {255, 255, 255});  // the camera above the colour
  }
}

TEST_F(GlBackendPixelTest, CamerasFillTheirViewportsInDepthOrder) {
  CameraView left = camera_;
  left.viewport = {0, 0, 0.5f, 1};
  left.clearColour = {1, 0, 0, 1};
  left.depth = 1;
  CameraView whole = camera_;
  whole.clearColour = {0, 1, 0, 1};
  whole.depth = 0;  // drawn first although added last
  frame_.addCamera(left);
  frame_.addCamera(whole);
  const Image image = render();
  expectColour(image, {40, 120}, {255, 0, 0});
  expectColour(image, {280, 120}, {0, 255, 0});
  EXPECT_EQ(backend_->stats().cameras, 2u);
}

TEST_F(GlBackendPixelTest, ResizeChangesTheImageAndScreenshotsArePng) {
  backend_->resize(200, 100);
  camera_.clearColour = {1, 1, 0, 1};
  frame_.addCamera(camera_);
  backend_->submit(frame_);
  Image image;
  ASSERT_TRUE(backend_->capture(image));
  EXPECT_EQ(image.width, 200);
  EXPECT_EQ(image.height, 100);

  const std::string path =
      (std::filesystem::temp_directory_path() / "kavorel-render-test.png").string();
  ASSERT_TRUE(backend_->screenshot(path));
  std::ifstream file(path, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove(path);
  EXPECT_FALSE(backend_->screenshot("/nonexistent-folder/shot.png"));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("/nonexistent-folder/shot.png"), std::string::npos);
  errors_.clear();
}

TEST_F(GlBackendPixelTest, EditedMeshesAndTexturesAreUploadedAgain) {
  Mesh panel(primitives::quad(4, 4), "panel");
  auto pattern =
      std::make_shared<Texture>(2, 1, "pattern", TextureWrap::Clamp, TextureFilter::Nearest);
  pattern->setPixel(0, 0, 255, 0, 0, 255);
  pattern->setPixel(1, 0, 0, 255, 0, 255);
  Material textured;
  textured.lit = false;
  textured.texture = pattern;
  addBox(panel, textured, {0, 0, 0});
  frame_.addCamera(camera_);
  const glm::ivec2 left = pixelOf({-1, 0, 0});
  const glm::ivec2 right = pixelOf({1, 0, 0});

  Image image = render();
  expectColour(image, left, {255, 0, 0});
  expectColour(image, right, {0, 255, 0});

  // Half a texture along u: the right half of the panel now reads past the edge (clamped
  // green), and the left half reads the green texel too.
  textured.textureOffset = {0.5f, 0};
  image = render();
  expectColour(image, left, {0, 255, 0});
  textured.textureOffset = {0, 0};

  pattern->setPixel(0, 0, 255, 255, 255, 255);
  pattern->markChanged();
  panel.assign(primitives::quad(1, 1));  // shrinks to the middle
  image = render();
  expectColour(image, left, {0, 0, 128});
  expectColour(image, pixelOf({-0.25f, 0, 0}), {255, 255, 255});
}

// A window needs a display; on the offscreen driver SDL makes one without, which is enough to
// prove the window path (the splash, drawing straight into the window, the glow's composite,
// the swap) draws the same frame without GL errors.
TEST(GlBackendWindowTest, WindowedBackendShowsItsSplashThenTheFramesItDrew) {
  std::vector<std::string> errors;
  const log::Sink previous = log::setSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Error) errors.emplace_back(line);
  });
  {
    WindowOptions options;
    options.width = 160;
    options.height = 120;
    options.splash.background = {0.0f, 0.0f, 1.0f, 1.0f};
    options.splash.logoSize = 360.0f;  // reference pixels: 80 of this window's
    auto backend = GlBackend::createWindowed(options);
    if (!backend) {
      log::setSink(previous);
      GTEST_SKIP() << "no window with an OpenGL 3.3 context can be made here";
    }
    ASSERT_NE(backend->window(), nullptr);
    EXPECT_TRUE(backend->splashShownMs().has_value());
    Image image;
    const auto expectSplash = [&](const char* when) {
      ASSERT_TRUE(backend->capture(image));
      EXPECT_EQ(image.pixel(5, 5)[2], 255) << when << ": the background";
      EXPECT_GT(image.pixel(80, 60)[0], 200) << when << ": the logo's white centre";
    };
    expectSplash("before any frame");
    RenderFrame frame;
    backend->beginFrame();
    EXPECT_EQ(backend->drawableSize(), glm::ivec2(160, 120));
    backend->submit(frame);
    backend->present();
    expectSplash("after a frame with nothing to draw");

    CameraView camera;
    camera.clearColour = {0, 1, 0, 1};
    frame.addCamera(camera);
    for (const bool glow : {false, true}) {
      frame.cameras.front().glow.enabled = glow;
      backend->submit(frame);
      backend->present();
      ASSERT_TRUE(backend->capture(image));
      EXPECT_EQ(image.pixel(80, 60)[1], 255) << (glow ? "composited" : "drawn directly");
      EXPECT_EQ(image.pixel(80, 60)[2], 0);
      EXPECT_EQ(backend->stats().glowPasses, glow ? 1u : 0u);
    }
  }
  log::setSink(previous);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A plain colour over the whole window, first of the interface (the dim behind a menu), is
// mixed in by the composite instead of blended over the window as a quad: the same picture,
// one full-window draw fewer. Anything else stays a quad of its own.
TEST(GlBackendWindowTest, AWindowTintIsMixedInByTheCompositeAsABlendWouldPutIt) {
  WindowOptions options;
  options.width = 160;
  options.height = 120;
  auto backend = GlBackend::createWindowed(options);
  if (!backend) GTEST_SKIP() << "no window with an OpenGL 3.3 context can be made here";
  Texture white(1, 1, "white");

  struct Case {
    const char* name;
    glm::vec4 rect;
    const Texture* texture;
    bool itemBelow;  // another item drawn before the tint
    bool mixedIn;
  };
  const Case cases[] = {
      {"over the whole window", {-160, -120, 480, 360}, nullptr, false, true},
      {"a pixel short of the edge", {1, 0, 160, 120}, nullptr, false, false},
      {"with a texture", {0, 0, 160, 120}, &white, false, false},
      {"over another item", {0, 0, 160, 120}, nullptr, true, false},
  };
  for (const bool glow : {true, false}) {
    // Without a glow the composite only runs while the scene is drawn below the window's
    // size: a tiny budget brings the scale down.
    RenderFrame frame;
    CameraView camera;
    camera.clearColour = {0, 1, 0, 1};  // bright enough to glow: what the tint mixes is clamped
    camera.glow.enabled = glow;
    frame.addCamera(camera);
    frame.frameBudgetMs = glow ? 0.0f : 1e-3f;
    Image image;
    for (int i = 0; i < 400 && !glow && backend->stats().renderScale >= 1.0f; ++i) {
      backend->submit(frame);
      // Reading the frame back waits for it, so its timings are in when the scale looks.
      ASSERT_TRUE(backend->capture(image));
      backend->present();
    }
    if (!glow && backend->stats().renderScale >= 1.0f) {
      ADD_FAILURE() << "the scale never came down";
      continue;
    }
    backend->submit(frame);
    const uint32_t baseDraws = backend->stats().drawCalls;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (glow ? ", glow" : ", scaled"));
      frame.ui.clear();
      UiItem below;
      below.rect = {10, 10, 4, 4};
      below.colour.a = 0.5f;  // blended like the tint, so the two share a draw
      if (c.itemBelow) frame.addUiRect(below);
      UiItem tint;
      tint.rect = c.rect;
      tint.texture = c.texture;
      tint.colour = {1, 0, 0, 0.5f};
      frame.addUiRect(tint);
      backend->submit(frame);
      ASSERT_TRUE(backend->capture(image));
      backend->present();
      // The interface's quads of one texture make one draw; a tint mixed in makes none.
      EXPECT_EQ(backend->stats().drawCalls, baseDraws + (c.mixedIn ? 0u : 1u));
      const uint8_t* centre = image.pixel(80, 60);
      EXPECT_NEAR(centre[0], 128, 1);
      EXPECT_NEAR(centre[1], 128, 1);
      EXPECT_EQ(centre[2], 0);
    }
  }
}

}  // namespace
}  // namespace kv::render
