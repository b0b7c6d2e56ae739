#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlowEffect.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureGenerators.h"
#include "game/GameComponents.h"
#include "game/stage/MeshMerger.h"

namespace {

using namespace kv;

// The main camera of a bench scene: orthographic, 9 units half-height, with glow.
Camera* addGlowCamera(World& world, const char* name, Vec3 position, Vec3 eulerAngles) {
  SceneObject* camera = world.createObject(name);
  camera->setTag("MainCamera");
  camera->transform().setPosition(position);
  camera->transform().setEulerAngles(eulerAngles);
  auto* view = camera->addComponent<Camera>();
  view->orthographic = true;
  view->orthographicSize = 9.0f;
  camera->addComponent<GlowEffect>();
  return view;
}

std::vector<std::shared_ptr<const render::Mesh>> propMeshes() {
  namespace p = render::primitives;
  render::MeshBuilder ship;
  ship.append(p::capsule(0.4f, 2.0f, 10, 3), Mat4(1.0f), 0);
  ship.append(p::wedge({1.0f, 0.5f, 0.1f}), composeTrs({0, 0.5f, 0}, kIdentityRotation, Vec3(1)),
              0);
  const std::vector<Vec2> star = {{0, 1},  {0.3f, 0.3f},   {1, 0},  {0.3f, -0.3f},
                                  {0, -1}, {-0.3f, -0.3f}, {-1, 0}, {-0.3f, 0.3f}};
  std::vector<render::MeshData> shapes = {
      p::box({1, 1, 1}),
      p::sphere(0.6f, 12, 8),
      p::cylinder(0.4f, 1.2f, 10),
      p::cone(0.5f, 1.0f, 10),
      p::capsule(0.3f, 1.2f, 10, 3),
      p::wedge({1, 1, 1}),
      p::torus(0.5f, 0.15f, 16, 6),
      p::extrude(star, 0.3f),
      p::lathe({{0, 0}, {0.5f, 0}, {0.3f, 0.6f}, {0.45f, 1.0f}, {0, 1.0f}}, 10),
      ship.build()};
  std::vector<std::shared_ptr<const render::Mesh>> meshes;
  for (render::MeshData& shape : shapes) {
    meshes.push_back(std::make_shared<const render::Mesh>(std::move(shape)));
  }
  return meshes;
}

std::vector<render::Material> propMaterials() {
  const Color colours[5] = {{0.9f, 0.3f, 0.3f, 1},
                            {0.3f, 0.8f, 0.4f, 1},
                            {0.3f, 0.5f, 1, 1},
                            {1, 0.85f, 0.2f, 1},
                            {0.8f, 0.8f, 0.9f, 1}};
  std::vector<render::Material> materials(5);
  for (int i = 0; i < 5; ++i) materials[static_cast<std::size_t>(i)].colour = colours[i];
  materials[3].emission = {0.5f, 0.4f, 0.0f, 0};
  materials[4].texture = render::textures::grid(64, 4, 2, {0.5f, 0.5f, 0.6f, 1}, {1, 1, 1, 1});
  return materials;
}

// A busy moment of play built from components, as a scene would be: the stage seen from the
// angled orthographic camera with glow on, `objects` props from 10 meshes x 5 materials turning
// every frame, three particle systems (two engine flames and a spray of sparks, about 200
// particles each) and 20 floating score texts.
class BusyStage {
 public:
  BusyStage(VideoOutput video, int objects) : engine_(options(video)) {
    World& world = engine_.world();
    Camera* view = addGlowCamera(world, "Main Camera", {0, 14, -14}, {40, 0, 0});
    view->backgroundColor = {0.02f, 0.02f, 0.08f, 1};

    const auto meshes = propMeshes();
    const auto materials = propMaterials();
    for (int i = 0; i < objects; ++i) {
      SceneObject* prop = world.createObject("Prop");
      const float x = static_cast<float>(i % 25) - 12.0f;
      const float z = static_cast<float>(i / 25) - 10.0f;
      prop->transform().setPosition({x * 1.2f, 1.0f, z});
      prop->addComponent<MeshFilter>()->setMesh(meshes[static_cast<std::size_t>(i % 10)]);
      prop->addComponent<MeshRenderer>()->setMaterials({materials[(i / 10) % 5]});
      props_.push_back(&prop->transform());
    }

    for (int s = 0; s < 3; ++s) {
      SceneObject* emitter = world.createObject("Particles");
      emitter->transform().setPosition({-8.0f + 6.0f * static_cast<float>(s), 2.0f, 0.0f});
      auto* system = emitter->addComponent<ParticleSystem>();
      system->rate = 200.0f;
      system->minLifetime = 0.8f;
      system->maxLifetime = 1.2f;
      system->minSize = 0.3f;
      system->maxSize = 0.6f;
      system->colorOverLifetime = {{1, 1, 1, 1}, {1, 0.5f, 0.2f, 0.5f}, {0.3f, 0.1f, 0, 0}};
      auto* drawn = emitter->addComponent<ParticleSystemRenderer>();
      if (s == 1) {
        drawn->material().texture = render::textures::star(32);
        drawn->material().blend = render::BlendMode::Alpha;
      }
    }

    char text[16];
    for (int t = 0; t < 20; ++t) {
      SceneObject* label = world.createObject("Score");
      label->transform().setPosition({static_cast<float>(t) - 10.0f, 3.0f, 0.0f});
      label->transform().setEulerAngles({40, 0, 0});
      auto* score = label->addComponent<TextMesh>();
      score->fontSize = 6;
      score->anchor = render::TextAnchor::MiddleCenter;
      const int length = std::snprintf(text, sizeof(text), "+%d", (t + 1) * 50);
      score->setText(std::string_view(text, static_cast<std::size_t>(length)));
    }
  }

  bool drawsPixels() { return dynamic_cast<render::GlBackend*>(&engine_.render().backend()); }

  void turnProps() {
    angle_ += 1.5f;
    for (std::size_t i = 0; i < props_.size(); ++i) {
      props_[i]->setEulerAngles({0, angle_ + static_cast<float>(i) * 6.0f, 0});
    }
  }

  Engine& engine() { return engine_; }

 private:
  static EngineOptions options(VideoOutput video) {
    registerEngineComponents();
    EngineOptions options;
    options.video = video;
    return options;
  }

  Engine engine_;
  std::vector<Transform*> props_;
  float angle_ = 0.0f;
};

// CPU time of the calling thread only: a software rasteriser runs the pixels on worker threads
// and makes the caller wait for them (the glow pass reads the scene back), which is GPU time on
// real hardware, not submission cost.
std::chrono::nanoseconds threadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// cpu_ns_per_frame: CPU of one whole engine frame on this thread with every prop moved:
// particle simulation, matrices, visibility, filling the frame, culling, batching, particle
// and text geometry, GL commands and the driver's own work on this thread.
// allocs_per_frame: heap allocations through operator new during those frames (steady play
// should make none). The iteration time also covers the wait for the frame to finish.
// gpu_ms_<pass>: the GL timer queries' mean time of each pass (opaque, particles, glow, ...),
// where the pixels go: on a software rasteriser that is its worker threads.
void runFrames(benchmark::State& state, VideoOutput video) {
  BusyStage stage(video, static_cast<int>(state.range(0)));
  if (video != VideoOutput::None && !stage.drawsPixels()) {
    state.SkipWithError("no offscreen OpenGL context (SDL offscreen driver)");
    return;
  }
  // The first frames upload meshes, fill the particle systems and grow every buffer.
  for (int warm = 0; warm < 120; ++warm) {
    stage.turnProps();
    stage.engine().step();
  }
  std::chrono::nanoseconds cpu{0};
  std::array<double, render::kRenderPassCount> gpuMs{};
  const std::uint64_t allocationsBefore = bench::allocationCount();
  for (auto _ : state) {
    stage.turnProps();
    const auto start = threadCpuTime();
    stage.engine().step();
    cpu += threadCpuTime() - start;
    const render::RenderStats& frame = stage.engine().render().stats();
    for (std::size_t p = 0; p < gpuMs.size(); ++p) gpuMs[p] += frame.gpuMs[p];
  }
  // Read before the counters below are written: their names and map nodes are allocations of
  // the report, not of the frames.
  const std::uint64_t allocations = bench::allocationCount() - allocationsBefore;
  const auto frames = static_cast<double>(state.iterations());
  const render::RenderStats& stats = stage.engine().render().stats();
  if (stats.gpuTimed) {
    for (std::size_t p = 0; p < gpuMs.size(); ++p) {
      state.counters["gpu_ms_" + std::string(render::kRenderPassNames[p])] = gpuMs[p] / frames;
    }
  }
  state.counters["cpu_ns_per_frame"] = static_cast<double>(cpu.count()) / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["mesh_batches"] = stats.meshBatches;
  state.counters["instances"] = stats.instances;
  state.counters["particles"] = stats.particles;
  state.counters["visible_renderers"] = static_cast<double>(stage.engine().render().visibleCount());
}

void BM_RenderFrame(benchmark::State& state) {
  runFrames(state, VideoOutput::Offscreen);
}
BENCHMARK(BM_RenderFrame)->Arg(500)->Unit(benchmark::kMillisecond);

// The same frames drawing nowhere, as headless runs do: visibility, frame and batching only.
void BM_RenderFrameNull(benchmark::State& state) {
  runFrames(state, VideoOutput::None);
}
BENCHMARK(BM_RenderFrameNull)->Arg(500)->Unit(benchmark::kMicrosecond);

// The bosses drawn with and without their mesh merging: two of each of the three boss
// templates, with their moving parts moving, seen by the game's camera. Argument: 1 merges.
// draw_calls and mesh_batches are the figures to compare; cpu_ns_per_frame includes baking.
class BossLineUp {
 public:
  explicit BossLineUp(bool merged) : engine_(options()) {
    World& world = engine_.world();
    addGlowCamera(world, "Camera", {2, 35.64f, -19.7f}, {60, 0, 0});
    const char* bosses[] = {"Bosses/Mothership", "Bosses/Dreadnought", "Bosses/Broodmother"};
    for (int i = 0; i < 6; ++i) {
      const SceneObject* original = engine_.resources().loadTemplate(bosses[i % 3]);
      if (!original) continue;
      const Vec3 at{-8.0f + 6.0f * static_cast<float>(i % 3), 2.0f, i < 3 ? 4.0f : -4.0f};
      SceneObject* boss = world.instantiate(*original, at, kIdentityRotation);
      boss->transform().setLocalScale(Vec3(2.0f));
      if (auto* merger = boss->getComponent<game::MeshMerger>(); merger && !merged) {
        merger->setEnabled(false);
      }
    }
  }

  bool drawsPixels() { return dynamic_cast<render::GlBackend*>(&engine_.render().backend()); }
  Engine& engine() { return engine_; }

 private:
  static EngineOptions options() {
    registerEngineComponents();
    game::registerGameComponents();
    EngineOptions options;
    options.video = VideoOutput::Offscreen;
    options.assetsRoot = KAVOREL_SOURCE_ASSETS;
    return options;
  }

  Engine engine_;
};

void BM_RenderFrameBosses(benchmark::State& state) {
  BossLineUp bosses(state.range(0) != 0);
  if (!bosses.drawsPixels()) {
    state.SkipWithError("no offscreen OpenGL context (SDL offscreen driver)");
    return;
  }
  for (int warm = 0; warm < 120; ++warm) bosses.engine().step();
  std::chrono::nanoseconds cpu{0};
  const std::uint64_t allocationsBefore = bench::allocationCount();
  for (auto _ : state) {
    const auto start = threadCpuTime();
    bosses.engine().step();
    cpu += threadCpuTime() - start;
  }
  const std::uint64_t allocations = bench::allocationCount() - allocationsBefore;
  const auto frames = static_cast<double>(state.iterations());
  const render::RenderStats& stats = bosses.engine().render().stats();
  state.counters["cpu_ns_per_frame"] = static_cast<double>(cpu.count()) / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["mesh_batches"] = stats.meshBatches;
  state.counters["instances"] = stats.instances;
}
BENCHMARK(BM_RenderFrameBosses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
