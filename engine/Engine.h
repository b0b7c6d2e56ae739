#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/anim/AnimatorSystem.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlGlWindow.h"
#include "engine/services/ServiceClients.h"
#include "engine/storage/PlayerData.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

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
  AudioOutput audio = AudioOutput::Null;
  // With the null output: a WAV file the mix is written to (empty: none).
  std::filesystem::path audioCapture;
  // The player's data folder; empty means the default one (see DataDirectory).
  std::filesystem::path dataDir;
  // Values that replace those of the assets' config.json for this session (an object).
  nlohmann::json configOverrides = nlohmann::json::object();
  VideoOutput video = VideoOutput::None;
  int videoWidth = 1280;
  int videoHeight = 720;
  // What a window shows first, before the game has drawn anything.
  render::SplashScreen splash;
  // Where linked shaders are kept between starts (empty: compiled every time).
  std::filesystem::path programCache;
};

// The composition root of the runtime: the world and every system, and the order in which
// one frame runs them:
//   1. input and window events, then the interface's pointer routing and keyboard focus
//   2. fixed steps (fixed updates, physics-step routines, physics, contacts)   3. updates,
//   routines, scheduled calls, tweens, animators   4. late updates   5. visibility   6. drawing
//   (the interface last, UiSystem::emit)   7. end of frame (destroys, end-of-frame routines, loads)
//   8. sound, on unscaled time. Before all of it, the answers of the online services that came
//   in since the last frame reach their callbacks.
class Engine {
 public:
  static constexpr double kVirtualFrameSeconds = 1.0 / 90.0;

  explicit Engine(const EngineOptions& options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& world() { return *world_; }
  PlayerData& playerData() { return *playerData_; }
  Resources& resources() { return *resources_; }
  TweenSystem& tweens() { return *tweens_; }
  RenderSystem& render() { return *render_; }
  // The app hands platform events to input().handle() and the drawable size to
  // input().setScreenSize(); tests and the autopilot play through input().scripted().
  InputSystem& input() { return *input_; }
  AudioSystem& audio() { return *audio_; }
  PhysicsSystem& physics() { return *physics_; }
  AnimatorSystem& animators() { return *animators_; }
  UiSystem& ui() { return *ui_; }

  // Runs one frame that took `seconds` of real time.
  void runFrame(double seconds);
  // Runs one frame of the virtual clock.
  void step() { runFrame(kVirtualFrameSeconds); }

 private:
  // Systems are declared before the world, so they outlive the objects that use them. The
  // player data comes first of all: the last hooks of a closing game may still save.
  std::unique_ptr<PlayerData> playerData_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<UiSystem> ui_;
  // Hands the interface's items to each frame the render system draws.
  std::unique_ptr<FrameContributor> interfaceDrawing_;
  std::unique_ptr<AnimatorSystem> animators_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Resources> resources_;
  // The online services' clients, made from the configuration; their answers are delivered as
  // each frame starts.
  std::unique_ptr<ServiceClients> services_;
};

}  // namespace kv
