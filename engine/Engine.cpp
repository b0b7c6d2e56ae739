#include "engine/Engine.h"

#include "engine/core/Random.h"

namespace kv {

Engine::Engine(const EngineOptions& options)
    : playerData_(std::make_unique<PlayerData>(options.dataDir)),
      input_(std::make_unique<InputSystem>()),
      audio_(std::make_unique<AudioSystem>(options.audio)),
      tweens_(std::make_unique<TweenSystem>()),
      ui_(std::make_unique<UiSystem>()),
      animators_(std::make_unique<AnimatorSystem>()),
      world_(std::make_unique<World>()),
      resources_(std::make_unique<Resources>(*world_, options.assetsRoot)) {
  Random::seed(options.seed);
  ui_->setInput(&input_->state());
  resources_->overrideConfig(options.configOverrides);
  std::vector<Name> buildScenes;
  const nlohmann::json& config = resources_->config();
  if (auto found = config.find("buildScenes"); found != config.end() && found->is_array()) {
    for (const auto& scene : *found) {
      if (scene.is_string()) buildScenes.emplace_back(scene.get<std::string>());
    }
  }
  world_->setBuildScenes(std::move(buildScenes));
}

Engine::~Engine() {
  // Objects leave first, with their hooks, while every system still stands.
  world_->unloadAll();
  resources_.reset();
  world_.reset();
}

void Engine::runFrame(double seconds) {
  World& world = *world_;
  input_->beginFrame();
  const int fixedSteps = world.beginFrame(seconds);
  ui_->routePointers();
  for (int i = 0; i < fixedSteps; ++i) world.runFixedUpdate();
  world.runUpdate();
  const Clock& clock = world.clock();
  tweens_->update(clock.deltaTime, clock.unscaledDeltaTime);
  animators_->update(clock.deltaTime);
  world.runLateUpdate();
  world.endFrame();
  audio_->update(static_cast<double>(clock.unscaledDeltaTime));
}

}  // namespace kv
