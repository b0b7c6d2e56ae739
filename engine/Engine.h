#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"

namespace kv {

// Where frame time comes from: the platform clock for windowed play, or a virtual clock that
// advances exactly 1/90 s per frame so that a headless run with a given seed and input
// repeats exactly.
enum class ClockSource { Platform, Virtual };

// Where frames are drawn: a window, an offscreen image of videoWidth x videoHeight (for
// screenshots without a display), or nowhere (visibility and its events still run).
enum class VideoOutput { Window, Offscreen, None };

struct EngineOptions {
  std::filesystem::path assetsRoot;
  ClockSource clock = ClockSource::Virtual;
  std::uint64_t seed = 1;
  VideoOutput video = VideoOutput::None;
  int videoWidth = 1280;
  int videoHeight = 720;
};

// The composition root of the runtime: the world and every system, and the order in which
// one frame runs them:
//   1. input and window events   2. fixed steps (fixed updates, physics-step routines,
//   physics, contacts)   3. updates, routines, scheduled calls, tweens   4. late updates
//   5. visibility   6. drawing   7. end of frame (destroys, end-of-frame routines, loads).
class Engine {
 public:
  static constexpr double kVirtualFrameSeconds = 1.0 / 90.0;

  explicit Engine(const EngineOptions& options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& world() { return *world_; }
  Resources& resources() { return *resources_; }
  TweenSystem& tweens() { return *tweens_; }
  RenderSystem& render() { return *render_; }

  // Runs one frame that took `seconds` of real time.
  void runFrame(double seconds);
  // Runs one frame of the virtual clock.
  void step() { runFrame(kVirtualFrameSeconds); }

 private:
  // Systems are declared before the world, so they outlive the objects that use them.
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Resources> resources_;
};

}  // namespace kv
