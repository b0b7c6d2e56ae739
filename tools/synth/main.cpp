// kavorel-synth: makes the game's sounds from code and writes them as small 16-bit mono WAV files.
//
// To regenerate assets/Sounds/ after changing a recipe:
//   cmake --build --preset release --target kavorel-synth
//   build/release/tools/synth/kavorel-synth
// and commit the changed .wav files. `kavorel-synth --check assets/Sounds` (run by ctest) fails
// when the committed files no longer match the recipes.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/WavReader.h"
#include "engine/core/Log.h"
#include "tools/synth/Catalogue.h"
#include "tools/synth/WavWriter.h"

namespace {

namespace fs = std::filesystem;
using kv::synth::Recipe;

std::vector<std::uint8_t> makeFile(const Recipe& recipe) {
  const kv::synth::Sound sound = recipe.make();
  return kv::synth::encodeWav16Mono(sound.toPcm16(), sound.sampleRate());
}

// Writes every sound and reads each file back, so a file the game could not load is never left
// behind as a success.
int writeAll(const fs::path& dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) {
    kv::log::error("synth: cannot create \"" + dir.string() + "\": " + error.message());
    return EXIT_FAILURE;
  }
  std::size_t total = 0;
  for (const Recipe& recipe : kv::synth::catalogue()) {
    const fs::path path = dir / (std::string(recipe.name) + ".wav");
    const std::vector<std::uint8_t> bytes = makeFile(recipe);
    if (!kv::synth::writeFileBytes(path, bytes) || !kv::readWavFile(path)) return EXIT_FAILURE;
    total += bytes.size();
    std::printf("%-20s %7zu bytes\n", path.filename().string().c_str(), bytes.size());
  }
  std::printf("%zu sounds, %zu bytes in %s\n", kv::synth::catalogue().size(), total,
              dir.string().c_str());
  return EXIT_SUCCESS;
}

// Samples may differ by one step of rounding between compilers; anything more is a change.
bool matches(const Recipe& recipe, const fs::path& path) {
  const std::vector<std::uint8_t> bytes = makeFile(recipe);
  const std::optional<kv::PcmData> made = kv::parseWav(bytes, recipe.name);
  const std::optional<kv::PcmData> stored = kv::readWavFile(path);
  if (!made || !stored) return false;
  if (made->sampleRate != stored->sampleRate || made->channels != stored->channels ||
      made->samples.size() != stored->samples.size()) {
    kv::log::error("synth: \"" + path.string() + "\" has another format or length than its recipe");
    return false;
  }
  constexpr float kOneStep = 1.5f / 32768.0f;
  for (std::size_t i = 0; i < made->samples.size(); ++i) {
    if (std::abs(made->samples[i] - stored->samples[i]) > kOneStep) {
      kv::log::error("synth: \"" + path.string() + "\" differs from its recipe at sample " +
                     std::to_string(i));
      return false;
    }
  }
  return true;
}

int checkAll(const fs::path& dir) {
  bool ok = true;
  for (const Recipe& recipe : kv::synth::catalogue()) {
    ok = matches(recipe, dir / (std::string(recipe.name) + ".wav")) && ok;
  }
  if (!ok) kv::log::error("synth: regenerate the sounds with kavorel-synth and commit them");
  return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}

void usage() {
  std::puts(
      "usage: kavorel-synth [--out DIR]    write every sound to DIR (default: assets/Sounds)\n"
      "       kavorel-synth --check DIR    fail when a file in DIR differs from its recipe");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return writeAll(fs::path(KAVOREL_SOURCE_ASSETS) / "Sounds");
  if (args.size() == 2 && args[0] == "--out") return writeAll(args[1]);
  if (args.size() == 2 && args[0] == "--check") return checkAll(args[1]);
  usage();
  return args.size() == 1 && (args[0] == "--help" || args[0] == "-h") ? EXIT_SUCCESS : EXIT_FAILURE;
}
