/*
 * Checks a disk cache of compiled shader programs: a stored binary must come back byte for byte,
 * and whatever does not fit must be refused with one log line and then be replaceable. The tests
 * work on real files in a scratch folder. The damage test stores a good file through one cache,
 * alters it on disk and reads it through a second cache, whose driver and sources may differ.
 * LogCapture starts after the good store, so what it holds comes from the load under test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/gl/ProgramBinaryCache.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::render {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kFormat = 0x875f;
// Absent from the list driver() returns, so a driver that takes this format alone has to refuse a
// binary stored as kFormat.
constexpr std::uint32_t kOtherFormat = 0x1234;
// The damage cases count from here: a cut to 39 bytes ends inside the header, one to 140 leaves
// 100 bytes of the binary. If the header changes size, this has to follow, or the cases hit the
// wrong part of the file.
constexpr std::size_t kHeaderSize = 40;
const char* const kSources = "void main() { gl_Position = vec4(0); }";

ProgramBinaryDriver driver(std::string identity = "Vendor / Renderer / 4.5 Driver 1.0") {
  return {std::move(identity), {kFormat}};
}

// The bytes run 0, 7, 14 and so on, cut to 8 bits: byte 36 is 252, byte 37 is 259 - 256 = 3. As 7
// is odd, the pattern repeats after 256 bytes and no sooner, so shifted data compares unequal.
ProgramBinary binaryOf(std::size_t size) {
  ProgramBinary binary{kFormat, {}};
  for (std::size_t i = 0; i < size; ++i) binary.bytes.push_back(static_cast<std::uint8_t>(i * 7));
  return binary;
}

// Every line logged that names `file`, with its level.
std::vector<test::LogCapture::Line> linesNaming(const test::LogCapture& log, const fs::path& file) {
  std::vector<test::LogCapture::Line> found;
  for (const auto& line : log.lines()) {
    if (line.text.find(file.string()) != std::string::npos) found.push_back(line);
  }
  return found;
}

TEST(ProgramBinaryCacheTest, AStoredBinaryComesBackFromItsOwnFileAndNothingIsLeftAside) {
  const test::ScratchDirectory scratch;
  // None of these three levels exists yet, so store() has to create the whole chain.
  const fs::path folder = scratch / "not/yet/made";
  const ProgramBinaryCache cache(folder, driver());
  const ProgramBinary binary = binaryOf(3000);
  ASSERT_TRUE(cache.store("glow bright pass", kSources, binary));

  const auto loaded = cache.load("glow bright pass", kSources);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->format, kFormat);
  EXPECT_EQ(loaded->bytes, binary.bytes);
  // A new cache on the same folder (the next start) finds it too.
  EXPECT_TRUE(ProgramBinaryCache(folder, driver()).load("glow bright pass", kSources));

  // Lists the whole folder instead of asking for one name, so a temporary file left by store()
  // would fail the comparison too.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  EXPECT_EQ(files, std::vector<fs::path>{folder / "glow-bright-pass.glbin"});
  // Names are never paths.
  EXPECT_EQ(cache.fileFor("../../etc/x").parent_path(), folder);

  // Storing again replaces the file whole.
  ASSERT_TRUE(cache.store("glow bright pass", kSources, binaryOf(10)));
  // Ten bytes over 3000: if the old file were overwritten without being shortened, its tail would
  // still be there.
  EXPECT_EQ(cache.load("glow bright pass", kSources)->bytes, binaryOf(10).bytes);
}

// What may be found where a binary should be. None of it loads; each is said in the log,
// naming the file (damage as an error, what an update or a first start leaves at debug
// level), and a binary stored afterwards replaces it.
TEST(ProgramBinaryCacheTest, FilesThatDoNotFitAreRefusedNamedInTheLogAndReplaced) {
  using Damage = std::function<void(const fs::path& file, std::string& bytes)>;
  struct Case {
    const char* what;
    // A damage either edits `bytes`, which the loop writes back, or changes the file system
    // through `file`; then the file is no longer a regular one and nothing is written back.
    Damage damage;                      // applied to the file of a good store
    ProgramBinaryDriver loadingDriver;  // who reads it back
    const char* loadingSources;
    log::Level level;
    const char* said;
  };
  const auto cut = [](std::size_t size) {
    // `size` is captured by value because the returned lambda outlives this call.
    return [size](const fs::path&, std::string& bytes) { bytes.resize(size); };
  };
  const auto flip = [](std::size_t at) {
    // Turns over one bit and keeps the length, so a check of the size alone would not notice it.
    return [at](const fs::path&, std::string& bytes) { bytes[at] ^= 0x20; };
  };
  const Damage none = [](const fs::path&, std::string&) {};
  const auto remove = [](const fs::path& file, std::string&) { fs::remove(file); };
  const auto folderInstead = [](const fs::path& file, std::string&) {
    fs::remove(file);
    fs::create_directory(file);
  };
  // The reader takes the version from offset 4: the 9 put here is the number expected in the log
  // line.
  const auto otherVersion = [](const fs::path&, std::string& bytes) { bytes[4] = 9; };
  const auto longer = [](const fs::path&, std::string& bytes) { bytes += "more"; };
  const Case cases[] = {
      {"missing", remove, driver(), kSources, log::Level::Debug, "does not exist"},
      {"empty", cut(0), driver(), kSources, log::Level::Error, "not a program binary"},
      {"cut inside the header", cut(kHeaderSize - 1), driver(), kSources, log::Level::Error,
       "not a program binary"},
      {"cut inside the binary", cut(kHeaderSize + 100), driver(), kSources, log::Level::Error,
       "damaged"},
      {"with bytes after the binary", longer, driver(), kSources, log::Level::Error, "damaged"},
      {"a flipped bit in the binary", flip(kHeaderSize + 500), driver(), kSources,
       log::Level::Error, "checksum"},
      {"another magic", flip(0), driver(), kSources, log::Level::Error, "not a program binary"},
      {"a folder", folderInstead, driver(), kSources, log::Level::Error, "a folder"},
      {"another file version", otherVersion, driver(), kSources, log::Level::Debug,
       "file version 9"},
      {"read by another driver", none, driver("Vendor / Renderer / 4.5 Driver 1.1"), kSources,
       log::Level::Debug, "another driver"},
      {"in a format the driver no longer takes",
       none,
       {driver().identity, {kOtherFormat}},
       kSources,
       log::Level::Debug,
       "another driver"},
      {"built from other sources", none, driver(), "void main() {}", log::Level::Debug,
       "older version of the shader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test::ScratchDirectory scratch;
    const ProgramBinaryCache writer(scratch.path(), driver());
    ASSERT_TRUE(writer.store("mesh", kSources, binaryOf(2000)));
    const fs::path file = writer.fileFor("mesh");
    std::string bytes = test::readFile(file);
    c.damage(file, bytes);
    // After `remove` or `folderInstead` there is no regular file; writing the bytes back would
    // undo the first and fail on the second.
    if (fs::is_regular_file(file)) test::writeFile(file, bytes);

    const ProgramBinaryCache reader(scratch.path(), c.loadingDriver);
    test::LogCapture log;
    EXPECT_FALSE(reader.load("mesh", c.loadingSources).has_value());
    const auto said = linesNaming(log, file);
    // Exactly one line, so a refusal reported twice fails as well; the ASSERT also guards the
    // said[0] below.
    ASSERT_EQ(said.size(), 1u) << "one line naming the file";
    EXPECT_EQ(said[0].level, c.level) << said[0].text;
    EXPECT_NE(said[0].text.find(c.said), std::string::npos) << said[0].text;

    // The folder made by `folderInstead` is empty, so fs::remove can take it away and clear the
    // path for the store.
    if (fs::is_directory(file)) fs::remove(file);
    ProgramBinary fresh = binaryOf(700);
    // binaryOf() stamps kFormat, which the driver that takes kOtherFormat would refuse again on
    // the load below.
    fresh.format = c.loadingDriver.formats.front();
    ASSERT_TRUE(reader.store("mesh", c.loadingSources, fresh));
    const auto replaced = reader.load("mesh", c.loadingSources);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->bytes, fresh.bytes);
  }
}

// `taken` is a regular file, so no folder can be created beneath it. The store has to return false
// with one error naming the path, and a load afterwards simply finds nothing.
TEST(ProgramBinaryCacheTest, AFolderThatCannotBeMadeFailsTheStoreWithAnError) {
  const test::ScratchDirectory scratch;
  test::writeFile(scratch / "taken", "a file where the folder should be");
  const ProgramBinaryCache cache(scratch / "taken" / "kavorel", driver());
  test::LogCapture log;
  EXPECT_FALSE(cache.store("mesh", kSources, binaryOf(100)));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find((scratch / "taken").string()), std::string::npos);
  EXPECT_FALSE(cache.load("mesh", kSources).has_value());
}

TEST(ProgramBinaryCacheTest, TheFolderFollowsTheCacheHomeThenHome) {
  // The two values are passed in as arguments, so the test need not touch the process environment;
  // nullptr stands for an unset variable. An absolute cache home wins, then an absolute home with
  // `.cache` added. With neither, the result is an empty path.
  struct Case {
    const char* xdgCacheHome;
    const char* home;
    fs::path expected;
  };
  const Case cases[] = {
      {"/xdg/cache", "/home/p", "/xdg/cache/kavorel"},
      {"relative/cache", "/home/p", "/home/p/.cache/kavorel"},  // relative values are ignored
      {"", "/home/p", "/home/p/.cache/kavorel"},
      {nullptr, "/home/p", "/home/p/.cache/kavorel"},
      {nullptr, nullptr, ""},
      {"relative", "relative", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgramBinaryCache::defaultFolder(c.xdgCacheHome, c.home), c.expected)
        << (c.xdgCacheHome ? c.xdgCacheHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace kv::render
