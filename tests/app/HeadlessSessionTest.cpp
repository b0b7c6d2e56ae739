#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "app/HeadlessSession.h"
#include "app/Registration.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

using Lines = std::map<std::string, std::string>;

// One autopilot session of `seconds` from the launch scene on a fresh player folder, as
// `kavorel --headless --autopilot` plays it; its summary without the wall time, the one line
// that may differ between two equal sessions.
Lines playSession(std::uint64_t seed, double seconds) {
  ::setenv("no_proxy", "127.0.0.1", 1);
  registerComponents();
  test::ScratchDirectory data;
  test::ClosedLocalPort closedPort;
  HeadlessRunOptions options;
  options.assetsRoot = KAVOREL_SOURCE_ASSETS;
  options.dataDir = data.path();
  options.seed = seed;
  options.autopilot = true;
  options.probeUrl = closedPort.url();
  Lines lines;
  HeadlessSession session(options);
  if (!session.loadStartScene()) return lines;
  const auto frames = static_cast<long long>(seconds / Engine::kVirtualFrameSeconds);
  for (long long frame = 0; frame < frames; ++frame) session.frame();
  const RunSummary summary = session.summary(0.0);
  for (const auto& [key, value] : summary.lines()) {
    if (key != "wall_seconds" && !key.empty()) lines[key] = value;
  }
  return lines;
}

TEST(HeadlessSessionTest, TheSameSeedPlaysTheSameSession) {
  const Lines first = playSession(3, 20.0);
  const Lines second = playSession(3, 20.0);
  EXPECT_EQ(first, second);
  // Both sessions got past the home screen into a run.
  ASSERT_TRUE(first.count("distance")) << "no run was played";
  EXPECT_GT(std::atof(first.at("distance").c_str()), 0.0);
  EXPECT_EQ(first.at("runs"), "1");
  for (const char* key :
       {"score", "kills", "coins", "boosts", "coin_balance", "high_score", "distance_high_score",
        "distance_lifetime", "kills_lifetime", "coins_lifetime", "pooled_objects", "state_hash"}) {
    EXPECT_TRUE(first.count(key)) << key;
  }
  // Two machines compare a run by its last line; another seed is another run.
  EXPECT_EQ(first.at("state_hash").size(), 40u);
  EXPECT_NE(playSession(4, 20.0).at("state_hash"), first.at("state_hash"));
}

}  // namespace
}  // namespace kv::app
