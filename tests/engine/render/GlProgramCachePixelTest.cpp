/*
 * Pixel tests that start the renderer offscreen several times on one folder of stored program
 * binaries and compare what each start logs and draws. One helper does a whole start and hands
 * back its backend, picture and log lines; the others count lines, reject errors and compare
 * pictures. Starts share nothing but the scratch folder, so their order matters: the first fills
 * it and later ones read what is there. Without an offscreen context or program binaries the tests
 * skip instead of failing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlBackend.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaderSources.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::render {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// Every program the renderer builds.
const char* const kPrograms[] = {"unlit",     "text",    "mesh", "composite", "glow-bright-pass",
                                 "glow-blur", "glow-add"};
// The tests expect one log line per listed program, 7 in all, so the list has to match what the
// renderer builds.
constexpr int kProgramCount = static_cast<int>(std::size(kPrograms));

// Starts a renderer on the cache folder and draws a frame that uses every program: a lit box, an
// emissive one under the glow, and interface text.
struct Start {
  // Null when no offscreen context could be made; picture and log are then left unfilled.
  std::unique_ptr<GlBackend> backend;
  Image picture;
  std::vector<test::LogCapture::Line> log;
};

Start startAndDraw(const fs::path& cache) {
  Start start;
  test::LogCapture capture;
  // Debug logging must be on while the backend is created, because one case looks for a line at
  // Debug level. The old setting is put back before the early return, so a failed start does not
  // leave it changed.
  const bool debug = log::debugEnabled();
  log::setDebugEnabled(true);
  start.backend = GlBackend::createOffscreen(kWidth, kHeight, cache);
  log::setDebugEnabled(debug);
  if (!start.backend) return start;

  const Mesh cube(primitives::box({2, 2, 2}), "cube");
  Material lit;
  lit.colour = {0.2f, 0.6f, 1.0f, 1.0f};
  Material hot;
  hot.colour = {0, 0, 0, 1};
  hot.emission = {1, 0.5f, 0.2f, 0};
  RenderFrame frame;
  CameraView camera;
  camera.position = {0, 0, -10};
  camera.orthographicSize = 5.0f;
  camera.clearColour = {0.05f, 0.05f, 0.1f, 1};
  camera.glow.enabled = true;
  frame.addCamera(camera);
  frame.light.direction = {0.3f, -0.5f, 1};
  frame.light.colour = glm::vec3(0.7f);
  frame.light.ambient = glm::vec3(0.2f);
  const Material* litList[] = {&lit};
  const Material* hotList[] = {&hot};
  frame.addMesh(cube, litList, glm::translate(glm::mat4(1.0f), {-2.5f, 0, 0}));
  frame.addMesh(cube, hotList, glm::translate(glm::mat4(1.0f), {2.5f, 0, 0}));
  TextStyle style;
  style.size = 24.0f;
  frame.addUiText("42", {10, 10, 80, 30}, style, 0);
  start.backend->submit(frame);
  // EXPECT rather than ASSERT, since ASSERT needs a function returning void; a failed capture is
  // recorded and the log is still returned.
  EXPECT_TRUE(start.backend->capture(start.picture));
  start.log = capture.lines();
  return start;
}

// Counts lines, not occurrences: a line holding the text twice adds 1.
int linesSaying(const Start& start, const std::string& text) {
  int count = 0;
  for (const auto& line : start.log) count += line.text.find(text) != std::string::npos;
  return count;
}

void expectNoErrors(const Start& start) {
  for (const auto& line : start.log) {
    if (line.level == log::Level::Error) ADD_FAILURE() << "logged: " << line.text;
  }
}

void expectSamePicture(const Image& a, const Image& b) {
  // The sizes must match first, as the loops index both images by the bounds of a. A mismatch
  // leaves only this helper; the calling test runs on.
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  int differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      // Counts channels, not pixels: at 160 by 120 the total can reach 76800.
      for (int c = 0; c < 4; ++c) differing += a.pixel(x, y)[c] != b.pixel(x, y)[c];
    }
  }
  EXPECT_EQ(differing, 0) << "channels that differ";
}

// The first start compiles and stores every program; the second links them all from the cache
// and draws exactly the same picture.
TEST(GlProgramCachePixelTest, ASecondStartLinksEveryProgramFromTheCacheAndDrawsTheSame) {
  const test::ScratchDirectory scratch;
  const Start first = startAndDraw(scratch.path());
  if (!first.backend) GTEST_SKIP() << "no offscreen OpenGL context here";
  if (!GlProgram::openBinaryCache(scratch.path())) {
    GTEST_SKIP() << "this driver offers no program binaries";
  }
  expectNoErrors(first);
  for (const char* program : kPrograms) {
    EXPECT_TRUE(fs::is_regular_file(scratch / (std::string(program) + ".glbin"))) << program;
  }
  EXPECT_EQ(linesSaying(first, "stored in"), kProgramCount);
  EXPECT_EQ(linesSaying(first, "linked from"), 0);

  const Start second = startAndDraw(scratch.path());
  ASSERT_TRUE(second.backend);
  expectNoErrors(second);
  // The folder path is part of the text, so a link from elsewhere would not count.
  EXPECT_EQ(linesSaying(second, "linked from " + scratch.path().string()), kProgramCount);
  EXPECT_EQ(linesSaying(second, "stored in"), 0);
  expectSamePicture(first.picture, second.picture);
}

// A cache file the renderer cannot use costs one compile: the start goes on, says which file it
// passed over, draws the same picture, and the next start links from the file written in its
// place.
TEST(GlProgramCachePixelTest, AnUnusableCacheFileIsCompiledAroundAndReplaced) {
  using Spoil = std::function<void(const ProgramBinaryCache& cache, const fs::path& file)>;
  struct Case {
    const char* what;
    Spoil spoil;
    log::Level level;
    const char* said;
  };
  // Loading and storing under the same key keeps the altered entry matched to these sources, so it
  // gets as far as the driver.
  const std::string meshKey = GlProgram::binaryKey(shaders::kMeshVertex, shaders::kMeshFragment);
  const Case cases[] = {
      // Well-formed for this driver and these sources, but not a binary the driver can use.
      {"refused by the driver",
       [&](const ProgramBinaryCache& cache, const fs::path&) {
         ProgramBinary garbage = *cache.load("mesh", meshKey);
         // Flips every bit, 0x00 to 0xFF for example, and leaves the length as it was.
         for (std::uint8_t& byte : garbage.bytes) byte = static_cast<std::uint8_t>(~byte);
         ASSERT_TRUE(cache.store("mesh", meshKey, garbage));
       },
       log::Level::Debug, "the driver refused"},
      {"cut short",
       [](const ProgramBinaryCache&, const fs::path& file) {
         std::string bytes = test::readFile(file);
         // Writes the file directly, bypassing the cache: 1001 bytes become 500.
         test::writeFile(file, bytes.substr(0, bytes.size() / 2));
       },
       log::Level::Error, "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so one case's spoiled file cannot affect the next.
    const test::ScratchDirectory scratch;
    const Start first = startAndDraw(scratch.path());
    if (!first.backend) GTEST_SKIP() << "no offscreen OpenGL context here";
    const auto cache = GlProgram::openBinaryCache(scratch.path());
    if (!cache) GTEST_SKIP() << "this driver offers no program binaries";
    const fs::path meshFile = cache->fileFor("mesh");
    c.spoil(*cache, meshFile);

    const Start spoiled = startAndDraw(scratch.path());
    ASSERT_TRUE(spoiled.backend);
    int named = 0;
    for (const auto& line : spoiled.log) {
      // Only a line with both the file's path and the expected words counts, and its level is
      // checked then.
      if (line.text.find(meshFile.string()) == std::string::npos) continue;
      if (line.text.find(c.said) == std::string::npos) continue;
      ++named;
      EXPECT_EQ(line.level, c.level) << line.text;
    }
    EXPECT_EQ(named, 1);
    EXPECT_EQ(linesSaying(spoiled, "shader 'mesh': stored in"), 1);
    // The other 6 programs still link. Errors are not ruled out for this start, because the
    // cut-short case expects one.
    EXPECT_EQ(linesSaying(spoiled, "linked from"), kProgramCount - 1);
    expectSamePicture(first.picture, spoiled.picture);

    const Start after = startAndDraw(scratch.path());
    ASSERT_TRUE(after.backend);
    expectNoErrors(after);
    EXPECT_EQ(linesSaying(after, "linked from"), kProgramCount);
  }
}

}  // namespace
}  // namespace kv::render
