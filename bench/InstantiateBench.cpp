#include <benchmark/benchmark.h>

#include <vector>

#include "bench/SpanMeter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/ScratchEngine.h"

namespace kv {
namespace {

constexpr int kCopiesPerBatch = 32;
constexpr int kWarmUpBatches = 8;

class ShotGlow : public Behaviour {
  KV_BEHAVIOUR(ShotGlow)
 public:
  Vec4 colour{1.0f, 0.6f, 0.2f, 1.0f};
  float intensity = 2.0f;
  static void describe(FieldList& fields) { fields.KV_FIELD(colour).KV_FIELD(intensity); }
};

// Flies straight on; holds references into its own tree, as the game's shots do.
class ShotMotion : public Behaviour {
  KV_BEHAVIOUR(ShotMotion)
 public:
  float speed = 30.0f;
  int damage = 25;
  Ref<SceneObject> trail;
  Ref<ShotGlow> glow;
  static void describe(FieldList& fields) {
    fields.KV_FIELD(speed).KV_FIELD(damage).KV_FIELD(trail).KV_FIELD(glow);
  }

 private:
  void update() override { transform().translate({speed * 0.01f, 0.0f, 0.0f}); }
};

class TrailEmitter : public Behaviour {
  KV_BEHAVIOUR(TrailEmitter)
 public:
  float rate = 40.0f;
  Ref<SceneObject> anchor;
  static void describe(FieldList& fields) { fields.KV_FIELD(rate).KV_FIELD(anchor); }
};

class ShotHitbox : public Behaviour {
  KV_BEHAVIOUR(ShotHitbox)
 public:
  float radius = 0.3f;
  Ref<ShotMotion> motion;
  static void describe(FieldList& fields) { fields.KV_FIELD(radius).KV_FIELD(motion); }
};

// A player shot of ten objects and five components, with references into its own tree.
constexpr const char* kShot = R"({"name": "PlayerShot", "components": [
    {"type": "ShotMotion", "speed": 42, "damage": 80, "trail": "Trail", "glow": "Body"}],
  "children": [
    {"name": "Body", "position": [0.2, 0, 0],
     "components": [{"type": "ShotGlow", "intensity": 3}],
     "children": [{"name": "Core", "components": [{"type": "ShotGlow", "colour": [1, 1, 1, 1]}]},
                  {"name": "FinLeft", "position": [0, 0, 0.1]},
                  {"name": "FinRight", "position": [0, 0, -0.1]}]},
    {"name": "Trail", "position": [-0.4, 0, 0],
     "components": [{"type": "TrailEmitter", "rate": 60, "anchor": "."}],
     "children": [{"name": "Puff"},
                  {"name": "Sparks", "children": [{"name": "Glint"}]}]},
    {"name": "Hitbox", "components": [{"type": "ShotHitbox", "radius": 0.4, "motion": "."}]}]})";

// Copies of the shot template go live in batches, among `range(0)` objects that stay; each batch is
// then destroyed and the end of the frame frees it, as shots leave the screen in play. The reported
// time is the copying alone (manual time); the destroying is a counter of its own.
void BM_Instantiate(benchmark::State& state) {
  TypeRegistry& types = TypeRegistry::instance();
  types.add<ShotGlow>();
  types.add<ShotMotion>();
  types.add<TrailEmitter>();
  types.add<ShotHitbox>();
  test::ScratchEngine scratch;
  World& world = scratch.world();
  scratch.write("Shots/PlayerShot.json", kShot);
  const SceneObject* shot = scratch.engine().resources().loadTemplate("Shots/PlayerShot");
  if (!shot) {
    state.SkipWithError("the shot template did not load");
    return;
  }
  // The rest of the stage: objects that stay while the shots come and go.
  for (std::int64_t i = 0; i < state.range(0); ++i) world.createObject(Name("Prop"));
  std::vector<SceneObject*> copies;
  copies.reserve(kCopiesPerBatch);
  bench::SpanMeter copying;
  bench::SpanMeter destroying;

  const auto batch = [&] {
    copying.begin();
    for (int i = 0; i < kCopiesPerBatch; ++i) copies.push_back(world.instantiate(*shot));
    const double seconds = copying.end();
    benchmark::DoNotOptimize(copies.data());
    destroying.begin();
    for (SceneObject* copy : copies) world.destroy(copy);
    world.endFrame();
    destroying.end();
    copies.clear();
    return seconds;
  };
  for (int i = 0; i < kWarmUpBatches; ++i) batch();
  copying = {};
  destroying = {};

  for (auto _ : state) state.SetIterationTime(batch());
  const auto count = static_cast<std::int64_t>(state.iterations()) * kCopiesPerBatch;
  state.counters["ns_per_copy"] = copying.nanosecondsPer(count);
  state.counters["allocs_per_copy"] = copying.allocationsPer(count);
  state.counters["ns_per_destroy"] = destroying.nanosecondsPer(count);
  state.counters["allocs_per_destroy"] = destroying.allocationsPer(count);
}

BENCHMARK(BM_Instantiate)->Arg(0)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
