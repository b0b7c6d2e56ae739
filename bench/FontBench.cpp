#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/render/Font.h"
#include "engine/render/FontAtlasCache.h"

namespace kv::render {
namespace {

namespace fs = std::filesystem;

// The two faces a start makes, at the sizes the game bakes them.
struct Face {
  const char* path;
  float size;
};
constexpr Face kFaces[] = {{Font::kDefaultPath, Font::kDefaultBakedHeight},
                           {Font::kBoldPath, 48.0f}};

// What a first start pays: a distance-field bake of every glyph.
void BM_FontBake(benchmark::State& state) {
  const Face& face = kFaces[state.range(0)];
  for (auto _ : state) {
    auto font = Font::load(face.path, face.size);
    if (!font) state.SkipWithError("font missing");
    benchmark::DoNotOptimize(font);
  }
}
BENCHMARK(BM_FontBake)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What every later start pays: the font read and hashed, the atlas read back from the cache.
void BM_FontLoadCached(benchmark::State& state) {
  const Face& face = kFaces[state.range(0)];
  char pattern[] = "/tmp/kavorel-font-bench-XXXXXX";
  const fs::path folder = ::mkdtemp(pattern);
  const FontAtlasCache cache(folder);
  if (!Font::load(face.path, face.size, &cache)) state.SkipWithError("font missing");
  for (auto _ : state) {
    auto font = Font::load(face.path, face.size, &cache);
    benchmark::DoNotOptimize(font);
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_FontLoadCached)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kv::render
