#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/SpanMeter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "tests/support/ScratchEngine.h"

namespace kv {
namespace {

constexpr int kWaiters = 200;
constexpr int kTweened = 200;
// Long enough for the four beat periods to line up once: that is when the most routines run
// at once, so the routine frame pool and the schedulers' lists have reached their high-water
// marks before measuring starts.
constexpr int kWarmUpFrames = 2000;

// Sways its object about where it was placed: one transform write per update.
class Drifter : public Behaviour {
  KV_BEHAVIOUR(Drifter)
 public:
  Vec3 origin{0.0f};
  float phase = 0.0f;

 private:
  void update() override {
    const float t = static_cast<float>(Time::time()) + phase;
    transform().setLocalPosition(origin + Vec3(std::sin(t), 0.0f, std::cos(t)));
  }
};

// A beat like the game's spawners and blinkers: a routine that waits on game time, runs a
// short nested routine, waits a frame and the end of a frame, and a one-shot call that re-arms
// itself, so routine frames, routine slots and scheduled calls all turn over every beat.
class Pulse : public Behaviour {
  KV_BEHAVIOUR(Pulse)
 public:
  float period = 0.1f;
  int beats = 0;
  int ticks = 0;

 private:
  void start() override {
    startRoutine(Beat());
    invoke(&Pulse::Tick, period);
  }

  Routine Beat() {
    for (;;) {
      co_await WaitSeconds{period};
      co_await Flash();
      co_await NextFrame{};
      co_await EndOfFrame{};
    }
  }

  Routine Flash() {
    ++beats;
    co_await NextFrame{};
  }

  void Tick() {
    ++ticks;
    invoke(&Pulse::Tick, period);
  }
};

// A busy stretch of play: `movers` objects swaying every frame; the first kWaiters of them
// also pulse, and kTweened of them carry a child that bobs up and down on a ping-pong tween.
class BusyWorld {
 public:
  explicit BusyWorld(int movers) {
    World& world = scratch_.world();
    for (int i = 0; i < movers; ++i) {
      SceneObject* object = world.createObject(Name("Mover"));
      auto* drifter = object->addComponent<Drifter>();
      drifter->origin = {static_cast<float>(i % 50) * 2.0f, 0.0f, static_cast<float>(i / 50)};
      drifter->phase = static_cast<float>(i) * 0.01f;
      if (i < kWaiters) {
        object->addComponent<Pulse>()->period = 0.05f * static_cast<float>(1 + i % 4);
      }
      if (i < kTweened) {
        SceneObject* blade = world.createObject(Name("Blade"));
        blade->transform().setParent(&object->transform(), false);
        scratch_.engine()
            .tweens()
            .moveLocalY(*blade, 1.0f, 0.2f + 0.002f * static_cast<float>(i))
            .ease(Ease::InOutSine)
            .pingPong();
      }
    }
  }

  void step() { scratch_.engine().step(); }
  std::size_t tweens() { return scratch_.engine().tweens().activeCount(); }
  std::size_t routines() { return scratch_.world().routines().runningCount(); }

 private:
  test::ScratchEngine scratch_;
};

void BM_FrameLoop(benchmark::State& state) {
  BusyWorld world(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpFrames; ++i) world.step();

  bench::SpanMeter meter;
  for (auto _ : state) {
    meter.begin();
    world.step();
    meter.end();
  }
  const auto frames = static_cast<std::int64_t>(state.iterations());
  state.counters["ns_per_frame"] = meter.nanosecondsPer(frames);
  state.counters["allocs_per_frame"] = meter.allocationsPer(frames);
  state.counters["tweens"] = static_cast<double>(world.tweens());
  state.counters["routines"] = static_cast<double>(world.routines());
}

BENCHMARK(BM_FrameLoop)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
