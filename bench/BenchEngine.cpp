/*
 * Sets up an engine on the virtual clock over two scratch folders, which must be constructed
 * before options() reads their paths.
 */
#include "bench/BenchEngine.h"

namespace kv::bench {

BenchEngine::BenchEngine() : engine_(options(assets_, data_)) {}

EngineOptions BenchEngine::options(const test::ScratchDirectory& assets,
                                   const test::ScratchDirectory& data) {
  EngineOptions options;
  options.assetsRoot = assets.path();
  options.dataDir = data.path();
  options.clock = ClockSource::Virtual;
  return options;
}

}  // namespace kv::bench
