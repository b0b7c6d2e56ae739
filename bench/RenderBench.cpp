#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlBackend.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/NullBackend.h"
#include "engine/render/TextureGenerators.h"
#include "engine/render/ViewMath.h"

namespace {

using namespace kv::render;

// A busy moment of play: the stage seen from the angled orthographic camera with glow on,
// `objects` props from 10 meshes x 5 materials, three particle systems (two engine flames and
// an explosion) and 20 floating score texts.
class BusyStage {
 public:
  explicit BusyStage(int objects) : objects_(objects) {
    MeshBuilder ship;
    ship.append(primitives::capsule(0.4f, 2.0f, 10, 3), glm::mat4(1.0f), 0);
    ship.append(primitives::wedge({1.0f, 0.5f, 0.1f}),
                glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), 0);
    const std::vector<glm::vec2> star = {{0, 1},  {0.3f, 0.3f},   {1, 0},  {0.3f, -0.3f},
                                         {0, -1}, {-0.3f, -0.3f}, {-1, 0}, {-0.3f, 0.3f}};
    std::vector<MeshData> shapes = {
        primitives::box({1, 1, 1}),
        primitives::sphere(0.6f, 12, 8),
        primitives::cylinder(0.4f, 1.2f, 10),
        primitives::cone(0.5f, 1.0f, 10),
        primitives::capsule(0.3f, 1.2f, 10, 3),
        primitives::wedge({1, 1, 1}),
        primitives::torus(0.5f, 0.15f, 16, 6),
        primitives::extrude(star, 0.3f),
        primitives::lathe({{0, 0}, {0.5f, 0}, {0.3f, 0.6f}, {0.45f, 1.0f}, {0, 1.0f}}, 10),
        ship.build()};
    for (size_t i = 0; i < shapes.size(); ++i) {
      meshes_.push_back(std::make_unique<Mesh>(std::move(shapes[i]), "prop" + std::to_string(i)));
    }
    const glm::vec4 colours[5] = {{0.9f, 0.3f, 0.3f, 1},
                                  {0.3f, 0.8f, 0.4f, 1},
                                  {0.3f, 0.5f, 1, 1},
                                  {1, 0.85f, 0.2f, 1},
                                  {0.8f, 0.8f, 0.9f, 1}};
    for (int i = 0; i < 5; ++i) {
      materials_[i].colour = colours[i];
    }
    materials_[3].emission = {0.5f, 0.4f, 0.0f, 0};
    materials_[4].texture = textures::grid(64, 4, 2, {0.5f, 0.5f, 0.6f, 1}, {1, 1, 1, 1});

    flame_.texture = textures::softDot(32);
    flame_.blend = BlendMode::Additive;
    flame_.colour = {1, 0.5f, 0.1f, 1};
    spark_.texture = textures::star(32);
    spark_.blend = BlendMode::Alpha;
    particles_.resize(200);

    camera_.position = {0, 14, -14};
    camera_.rotation = view::fromEulerDegrees({40, 0, 0});
    camera_.orthographicSize = 9.0f;
    camera_.glow.enabled = true;
    camera_.clearColour = {0.02f, 0.02f, 0.08f, 1};
  }

  void fill(RenderFrame& frame, float time) {
    frame.clear();
    frame.addCamera(camera_);
    for (int i = 0; i < objects_; ++i) {
      const float x = static_cast<float>(i % 25) - 12.0f;
      const float z = static_cast<float>(i / 25) - 10.0f;
      const glm::mat4 model = glm::rotate(glm::translate(glm::mat4(1.0f), {x * 1.2f, 1.0f, z}),
                                          time + static_cast<float>(i) * 0.1f, glm::vec3(0, 1, 0));
      const Material* material[] = {&materials_[(i / 10) % 5]};
      frame.addMesh(*meshes_[static_cast<size_t>(i % 10)], material, model);
    }
    for (int system = 0; system < 3; ++system) {
      for (size_t p = 0; p < particles_.size(); ++p) {
        const float a = static_cast<float>(p) * 0.37f + time;
        const float r = 0.01f * static_cast<float>(p);
        particles_[p] = {
            {-8.0f + 6.0f * static_cast<float>(system) + r * std::cos(a), 2.0f, r * std::sin(a)},
            0.5f,
            {1, 1, 1, 1.0f - static_cast<float>(p) / 200.0f},
            a};
      }
      frame.addParticles(system == 1 ? spark_ : flame_, particles_);
    }
    char text[16];
    for (int t = 0; t < 20; ++t) {
      const int length = std::snprintf(text, sizeof(text), "+%d", (t + 1) * 50);
      TextStyle style;
      style.size = 0.6f;
      const glm::mat4 model =
          glm::translate(glm::mat4(1.0f), {static_cast<float>(t) - 10.0f, 3.0f, 0.0f}) *
          glm::mat4_cast(camera_.rotation);
      frame.addText(std::string_view(text, static_cast<size_t>(length)), style, model);
    }
  }

 private:
  int objects_;
  std::vector<std::unique_ptr<Mesh>> meshes_;
  Material materials_[5];
  Material flame_, spark_;
  std::vector<Particle> particles_;
  CameraView camera_;
};

// CPU time of the calling thread only: a software rasteriser runs the pixels on worker threads
// and makes the caller wait for them (the glow pass reads the scene back), which is GPU time on
// real hardware, not submission cost.
std::chrono::nanoseconds threadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// cpu_ns_per_frame: CPU spent filling the frame description and submitting it (culling,
// batching, particle and text geometry, GL commands, the driver's own work on this thread).
// submit_wall_ns_per_frame: the same span in wall time, waits for the rasteriser included. The
// iteration time also covers present(), which waits for the frame to finish.
void runFrames(benchmark::State& state, RenderBackend& backend) {
  BusyStage stage(static_cast<int>(state.range(0)));
  RenderFrame frame;
  float time = 0.0f;
  for (int warm = 0; warm < 3; ++warm) {  // first frames upload meshes and grow buffers
    stage.fill(frame, time);
    backend.submit(frame);
    backend.present();
  }
  std::chrono::nanoseconds cpu{0};
  std::chrono::nanoseconds wall{0};
  for (auto _ : state) {
    const auto cpuStart = threadCpuTime();
    const auto wallStart = std::chrono::steady_clock::now();
    backend.beginFrame();
    stage.fill(frame, time);
    backend.submit(frame);
    cpu += threadCpuTime() - cpuStart;
    wall += std::chrono::steady_clock::now() - wallStart;
    backend.present();
    time += 1.0f / 60.0f;
  }
  state.counters["cpu_ns_per_frame"] =
      static_cast<double>(cpu.count()) / static_cast<double>(state.iterations());
  state.counters["submit_wall_ns_per_frame"] =
      static_cast<double>(wall.count()) / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = backend.stats().drawCalls;
  state.counters["mesh_batches"] = backend.stats().meshBatches;
  state.counters["instances"] = backend.stats().instances;
  state.counters["triangles"] = backend.stats().triangles;
}

void BM_RenderFrame(benchmark::State& state) {
  auto backend = GlBackend::createOffscreen(1280, 720);
  if (!backend) {
    state.SkipWithError("no offscreen OpenGL context (SDL offscreen driver)");
    return;
  }
  runFrames(state, *backend);
}
BENCHMARK(BM_RenderFrame)->Arg(500)->Unit(benchmark::kMillisecond);

// The same frame on the null backend: culling and batching only, as in headless runs.
void BM_RenderFrameNull(benchmark::State& state) {
  NullBackend backend(1280, 720);
  runFrames(state, backend);
}
BENCHMARK(BM_RenderFrameNull)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
