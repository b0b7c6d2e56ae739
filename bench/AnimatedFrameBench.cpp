#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/StepMeter.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"

namespace kv {
namespace {

constexpr int kWarmUpFrames = 180;

// The coin of a busy stretch of play: an idle spin and bob, and a hum on its audio source.
constexpr const char* kCoin = R"({"name": "Coin", "components": [
  {"type": "Animator", "entry": "idle", "transitions": [{"from": "any", "trigger": "hit", "to": "hit"},
                                                        {"from": "hit", "to": "idle"}],
   "states": [
     {"name": "idle", "loop": true,
      "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}],
      "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0.3, 0], "ease": "easeInOutSine"},
                   {"time": 1, "value": [0, 0, 0]}]},
     {"name": "hit", "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.2, "value": [1.4, 1.4, 1.4]}]}]},
  {"type": "AudioSource", "loop": true, "playOnAwake": false}]})";

// A scratch assets folder with the coin template, removed afterwards.
class Stage {
 public:
  explicit Stage(int coins) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kavorel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    std::filesystem::create_directories(folder_ / "Props");
    std::ofstream(folder_ / "Props" / "Coin.json") << kCoin;
    registerEngineComponents();
    EngineOptions options;
    options.assetsRoot = folder_;
    options.dataDir = folder_ / "player-data";
    engine_ = std::make_unique<Engine>(options);
    hum_ = AudioClip::fromSamples("hum", 1, AudioClip::kSampleRate, std::vector<float>(4410, 0.1f));
    SceneObject* coin = engine_->resources().loadTemplate("Props/Coin");
    for (int i = 0; coin && i < coins; ++i) {
      SceneObject* copy = engine_->world().instantiate(*coin);
      animators_.push_back(copy->getComponent<Animator>());
      // A few play their hum: as many as a stage has sounds at once.
      if (i % 10 == 0) {
        auto* source = copy->getComponent<AudioSource>();
        source->setClip(hum_.get());
        source->play();
      }
    }
  }
  ~Stage() {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // One frame in which game code hits a coin and reads the player's fingers.
  void frame() {
    animators_[next_++ % animators_.size()]->setTrigger("hit");
    benchmark::DoNotOptimize(Input::touchCount());
    engine_->step();
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<AudioClip> hum_;
  std::vector<Animator*> animators_;
  std::size_t next_ = 0;
};

void BM_AnimatedFrame(benchmark::State& state) {
  Stage stage(static_cast<int>(state.range(0)));
  bench::measureFrames(state, kWarmUpFrames, [&stage] { stage.frame(); });
}

BENCHMARK(BM_AnimatedFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
