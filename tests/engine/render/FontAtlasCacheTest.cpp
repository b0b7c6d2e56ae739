/*
 * Checks that a face loaded through an on-disk atlas cache equals one baked fresh, and that a
 * cache file which no longer fits is baked again and replaced. Before each test the fixture bakes
 * a reference face without a cache; the tests then load the same font through a cache in a scratch
 * folder and compare the two. Both routes must give the same face, so only the log tells which one
 * was taken: the log capture has to start, or be cleared, just before the load under test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/FontAtlasCache.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::render {
namespace {

namespace fs = std::filesystem;

// Small faces bake quickly under the sanitizers and still fill an atlas.
constexpr float kSize = 16.0f;

// Both faces are needed: the regular one is under test, and the bold one serves as a second,
// different font.
bool fontsInstalled() {
  return fs::exists(Font::kDefaultPath) && fs::exists(Font::kBoldPath);
}

// Compares exactly, without a tolerance, since a cached face must give back the very floats and
// texels that were baked. The texels go through EXPECT_TRUE so that a mismatch prints a short
// message instead of their values.
void expectSameFace(const Font& loaded, const Font& baked) {
  EXPECT_EQ(loaded.atlas().width(), baked.atlas().width());
  EXPECT_EQ(loaded.atlas().height(), baked.atlas().height());
  EXPECT_TRUE(loaded.atlas().pixels() == baked.atlas().pixels()) << "atlas texels differ";
  EXPECT_EQ(loaded.bakedHeight(), baked.bakedHeight());
  EXPECT_EQ(loaded.ascent(), baked.ascent());
  EXPECT_EQ(loaded.descent(), baked.descent());
  EXPECT_EQ(loaded.lineGap(), baked.lineGap());
  EXPECT_EQ(loaded.padding(), baked.padding());
  for (int c = Font::kFirstCodepoint; c < Font::kFirstCodepoint + Font::kCodepointCount; ++c) {
    const Glyph& a = loaded.glyph(static_cast<char32_t>(c));
    const Glyph& b = baked.glyph(static_cast<char32_t>(c));
    // Gathering the nine floats of a glyph lets one comparison cover them, and a failure prints
    // both sets. A field added to Glyph has to be added to both lists to be checked.
    const std::vector<float> fieldsA{a.left, a.bottom, a.right, a.top,    a.u0,
                                     a.v0,   a.u1,     a.v1,    a.advance};
    const std::vector<float> fieldsB{b.left, b.bottom, b.right, b.top,    b.u0,
                                     b.v0,   b.u1,     b.v1,    b.advance};
    EXPECT_EQ(fieldsA, fieldsB) << "glyph " << c;
  }
}

// Returns 0 when stat fails. A file renamed over another brings its own inode, so this shows a
// replacement even when the bytes are the same.
ino_t inodeOf(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Matches on the full path and keeps whole lines, so a caller can check both the level and the
// wording.
std::vector<test::LogCapture::Line> linesNaming(const test::LogCapture& log, const fs::path& file) {
  std::vector<test::LogCapture::Line> found;
  for (const auto& line : log.lines()) {
    if (line.text.find(file.string()) != std::string::npos) found.push_back(line);
  }
  return found;
}

// Looks for the loader's literal wording, so rewording that message means changing this text too.
bool saidReadFromCache(const test::LogCapture& log) {
  for (const auto& line : log.debugLines()) {
    if (line.find("read from the cache") != std::string::npos) return true;
  }
  return false;
}

class FontAtlasCacheTest : public testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running, so the tests can
  // dereference baked_ without checking it.
  void SetUp() override {
    if (!fontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    baked_ = Font::load(Font::kDefaultPath, kSize);
    ASSERT_TRUE(baked_);
  }

  // Must stay above cache_: members are initialised in declaration order, and cache_ takes its
  // path from this one.
  test::ScratchDirectory scratch_;
  FontAtlasCache cache_{scratch_ / "cache"};
  std::unique_ptr<Font> baked_;
};

TEST_F(FontAtlasCacheTest, AWarmStartReadsBackExactlyWhatWasBakedAndLeavesTheFileAlone) {
  const auto cold = Font::load(Font::kDefaultPath, kSize, &cache_);
  ASSERT_TRUE(cold);
  expectSameFace(*cold, *baked_);
  const auto bold = Font::load(Font::kBoldPath, kSize, &cache_);
  ASSERT_TRUE(bold);

  // One file a face, each under its font's name and size, and nothing left aside.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(scratch_ / "cache")) {
    files.push_back(entry.path().filename());
  }
  // Directory iteration has no fixed order. Once sorted, "DejaVuSans-16" comes before
  // "DejaVuSans-Bold-16" because '1' sorts before 'B'.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files,
            (std::vector<fs::path>{"DejaVuSans-16.fontatlas", "DejaVuSans-Bold-16.fontatlas"}));

  const fs::path file = cache_.fileFor("DejaVuSans-16");
  const ino_t written = inodeOf(file);
  // Starts after the cold loads, so the messages checked below come from the warm load alone.
  test::LogCapture log;
  const auto warm = Font::load(Font::kDefaultPath, kSize, &cache_);
  ASSERT_TRUE(warm);
  expectSameFace(*warm, *baked_);
  EXPECT_TRUE(saidReadFromCache(log));
  EXPECT_TRUE(log.errors().empty());
  EXPECT_EQ(inodeOf(file), written) << "a good file is not written again";

  // Another size is another bake, never the one cached for 16 pixels.
  const auto larger = Font::load(Font::kDefaultPath, 24.0f, &cache_);
  ASSERT_TRUE(larger);
  EXPECT_EQ(larger->bakedHeight(), 24.0f);
  EXPECT_TRUE(fs::exists(cache_.fileFor("DejaVuSans-24")));
}

TEST_F(FontAtlasCacheTest, ADamagedOrStaleFileIsNamedBakedAgainAndRewritten) {
  ASSERT_TRUE(Font::load(Font::kDefaultPath, kSize, &cache_));
  // Puts a complete, valid file of another font in the cache; its bytes are used below as the
  // "baked from another font" case.
  ASSERT_TRUE(Font::load(Font::kBoldPath, kSize, &cache_));
  const fs::path file = cache_.fileFor("DejaVuSans-16");
  const std::string good = test::readFile(file);
  const std::string boldFile = test::readFile(cache_.fileFor("DejaVuSans-Bold-16"));
  // Keeps the offsets used below inside the file; good.size() - 300 is unsigned and would wrap
  // round for a shorter one.
  ASSERT_GT(good.size(), 1000u);

  using Damage = std::function<void(std::string&)>;
  struct Case {
    const char* what;
    Damage damage;
    log::Level level;
    const char* said;
  };
  // XOR with a non-zero mask changes the byte whatever its value, so the damage is real without
  // knowing what was stored there.
  const auto flip = [](std::size_t at) {
    return [at](std::string& bytes) { bytes[at] = static_cast<char>(bytes[at] ^ 0x10); };
  };
  // Broken files are expected at Error level, while whole files that merely do not match, from
  // another font or file version, are only Debug. The expected text also pins which check speaks
  // first: a flipped bit at offset 20 is reported as "damaged", one at offset 60 as a checksum
  // failure.
  const std::vector<Case> cases = {
      {"cut short in its texels (a start killed while writing)",
       [](std::string& bytes) { bytes.resize(bytes.size() / 2); }, log::Level::Error, "damaged"},
      {"cut short in its header", [](std::string& bytes) { bytes.resize(10); }, log::Level::Error,
       "not a font atlas file"},
      {"empty", [](std::string& bytes) { bytes.clear(); }, log::Level::Error,
       "not a font atlas file"},
      {"garbage", [](std::string& bytes) { bytes.assign(bytes.size(), '\x5a'); }, log::Level::Error,
       "not a font atlas file"},
      {"one texel changed", flip(good.size() - 300), log::Level::Error, "checksum"},
      {"one glyph's metric changed", flip(60), log::Level::Error, "checksum"},
      {"an impossible atlas size", flip(20), log::Level::Error, "damaged"},
      {"baked from another font", [&](std::string& bytes) { bytes = boldFile; }, log::Level::Debug,
       "another font file"},
      {"another file version", [](std::string& bytes) { bytes[4] = 9; }, log::Level::Debug,
       "file version 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages its own copy of the good bytes, so no damage carries over from the case
    // before.
    std::string bytes = good;
    c.damage(bytes);
    test::writeFile(file, bytes);

    test::LogCapture log;
    const auto font = Font::load(Font::kDefaultPath, kSize, &cache_);
    ASSERT_TRUE(font);
    expectSameFace(*font, *baked_);
    EXPECT_FALSE(saidReadFromCache(log));
    const auto said = linesNaming(log, file);
    // An assertion, not an expectation, because said[0] is read next. Exactly one line also means
    // that the rewrite adds no second message naming the file.
    ASSERT_EQ(said.size(), 1u) << "one line naming the file";
    EXPECT_EQ(said[0].level, c.level) << said[0].text;
    EXPECT_NE(said[0].text.find(c.said), std::string::npos) << said[0].text;
    // Comparing with the first bytes relies on baking and writing being repeatable: the same font
    // and size must give an identical file.
    EXPECT_TRUE(test::readFile(file) == good) << "the fresh bake is written over it";

    log.clear();
    ASSERT_TRUE(Font::load(Font::kDefaultPath, kSize, &cache_));
    EXPECT_TRUE(saidReadFromCache(log)) << "the next start reads the rewritten file";
  }
}

TEST_F(FontAtlasCacheTest, AFontFileChangedInPlaceIsBakedAgain) {
  const fs::path font = scratch_ / "Face.ttf";
  fs::copy_file(Font::kDefaultPath, font);
  ASSERT_TRUE(Font::load(font.string(), kSize, &cache_));
  // Path and size stay the same, so only the font file's contents can show that the cached face is
  // out of date. Without overwrite_existing, copy_file would fail on the existing file.
  fs::copy_file(Font::kBoldPath, font, fs::copy_options::overwrite_existing);

  test::LogCapture log;
  const auto reloaded = Font::load(font.string(), kSize, &cache_);
  ASSERT_TRUE(reloaded);
  const auto bold = Font::load(Font::kBoldPath, kSize);
  expectSameFace(*reloaded, *bold);
  EXPECT_FALSE(saidReadFromCache(log));
}

TEST_F(FontAtlasCacheTest, AnUnwritableCacheStillGivesTheFontAndSaysWhy) {
  // A plain file in the folder's place blocks the cache even for a user whom permission bits would
  // not stop, such as root.
  test::writeFile(scratch_ / "blocked", "a file where the cache folder should be");
  const FontAtlasCache blocked(scratch_ / "blocked");
  test::LogCapture log;
  const auto font = Font::load(Font::kDefaultPath, kSize, &blocked);
  ASSERT_TRUE(font);
  expectSameFace(*font, *baked_);
  EXPECT_TRUE(log.has("font cache: cannot write")) << "nothing said about the cache";
}

}  // namespace
}  // namespace kv::render
