#include "engine/Engine.h"

#include "engine/core/FramePool.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessUsage.h"
#include "engine/core/Random.h"
#include "engine/render/GlBackend.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"

namespace kv {
namespace {

// A window or offscreen image that cannot be had leaves the engine drawing nowhere, logged,
// rather than not running at all; whoever needs the pixels finds out when asking for them.
std::unique_ptr<render::RenderBackend> makeVideo(const EngineOptions& options) {
  std::unique_ptr<render::RenderBackend> backend;
  if (options.video == VideoOutput::Window) {
    render::WindowOptions window;
    window.width = options.videoWidth;
    window.height = options.videoHeight;
    window.splash = options.splash;
    backend = render::GlBackend::createWindowed(window, options.programCache);
  } else if (options.video == VideoOutput::Offscreen) {
    backend = render::GlBackend::createOffscreen(options.videoWidth, options.videoHeight,
                                                 options.programCache);
  }
  if (!backend && options.video != VideoOutput::None) {
    log::error("video: no OpenGL output could be made; drawing nothing");
  }
  if (!backend) {
    backend = std::make_unique<render::NullBackend>(options.videoWidth, options.videoHeight);
  }
  return backend;
}

// The interface is drawn last, over every camera, as part of the frame the render system draws.
class InterfaceDrawing final : public FrameContributor {
 public:
  explicit InterfaceDrawing(UiSystem& ui) : ui_(ui) {}
  void contributeToFrame(render::RenderFrame& frame, glm::ivec2 screenSize) override {
    ui_.emit(frame, Vec2(screenSize));
  }

 private:
  UiSystem& ui_;
};

// Every tap on a button or toggle plays the configuration's "buttonSound" (a sound path); a
// missing file is reported by the load, and the buttons then stay silent.
void playButtonSound(const nlohmann::json& config, AudioSystem& audio, UiSystem& ui) {
  const auto found = config.find("buttonSound");
  if (found == config.end() || !found->is_string()) return;
  std::shared_ptr<const AudioClip> clip = audio.loadClip(found->get<std::string>());
  if (!clip) return;
  AudioMixer& mixer = audio.mixer();
  const AudioSourceId source = mixer.createSource();
  ui.setTapListener([&mixer, source, clip] { mixer.playOneShot(source, clip); });
}

}  // namespace

Engine::Engine(const EngineOptions& options)
    : playerData_(std::make_unique<PlayerData>(options.dataDir)),
      input_(std::make_unique<InputSystem>()),
      audio_(std::make_unique<AudioSystem>(options.audio, options.audioCapture)),
      tweens_(std::make_unique<TweenSystem>()),
      physics_(std::make_unique<PhysicsSystem>()),
      render_(std::make_unique<RenderSystem>(makeVideo(options))),
      ui_(std::make_unique<UiSystem>()),
      interfaceDrawing_(std::make_unique<InterfaceDrawing>(*ui_)),
      animators_(std::make_unique<AnimatorSystem>()),
      world_(std::make_unique<World>()),
      resources_(std::make_unique<Resources>(*world_, options.assetsRoot)) {
  Random::seed(options.seed);
  ParticleSystem::restartSeeds();
  ui_->setInput(&input_->state());
  // Touches land on the picture being drawn (a window reports its own size as it changes).
  input_->setScreenSize({options.videoWidth, options.videoHeight});
  render_->addContributor(*interfaceDrawing_);
  resources_->overrideConfig(options.configOverrides);
  std::vector<Name> buildScenes;
  const nlohmann::json& config = resources_->config();
  if (auto found = config.find("buildScenes"); found != config.end() && found->is_array()) {
    for (const auto& scene : *found) {
      if (scene.is_string()) buildScenes.emplace_back(scene.get<std::string>());
    }
  }
  world_->setBuildScenes(std::move(buildScenes));
  playButtonSound(config, *audio_, *ui_);
  services_ = std::make_unique<ServiceClients>(config, *playerData_);
  // A single load replaces the working set: what the old scenes left waiting in the pools for
  // reuse goes back to the heap rather than staying on for good.
  world_->addSceneLoadedListener([this](Scene&, SceneLoadMode mode) {
    if (mode != SceneLoadMode::Single) return;
    physics_->world().releaseSpares();
    frame_pool::releaseIdle();
    process::returnFreeMemory();
  });
}

Engine::~Engine() {
  // Objects leave first, with their hooks, while every system still stands.
  world_->unloadAll();
  services_.reset();
  resources_.reset();
  world_.reset();
}

void Engine::runFrame(double seconds) {
  World& world = *world_;
  services_->deliverReplies();
  input_->beginFrame();
  const int fixedSteps = world.beginFrame(seconds);
  ui_->routePointers();
  ui_->navigate();
  for (int i = 0; i < fixedSteps; ++i) {
    world.runFixedUpdate();
    physics_->fixedStep(Clock::kFixedStep);
  }
  world.runUpdate();
  const Clock& clock = world.clock();
  tweens_->update(clock.deltaTime, clock.unscaledDeltaTime);
  animators_->update(clock.deltaTime);
  world.runLateUpdate();
  render_->updateVisibility(clock.deltaTime);
  render_->setTargetFrameRate(clock.targetFrameRate);
  render_->draw();
  world.endFrame();
  audio_->update(static_cast<double>(clock.unscaledDeltaTime));
}

}  // namespace kv
