#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/storage/Settings.h"
#include "game/GameComponents.h"
#include "game/GameState.h"
#include "game/common/Tags.h"
#include "game/run/EngineEquip.h"
#include "game/run/LevelRuntime.h"
#include "game/run/PlayerController.h"
#include "tests/support/ScratchEngine.h"

namespace game::test {

// A run of the game on a scratch assets folder: a camera looking down on the play area (so
// that renderers there count as on screen), and, when a test starts the run, the "EventSystem"
// with its LevelRuntime, which builds the player ship from the default goods exactly as a run
// does. Tests write the templates they need as JSON; process state is fresh for every test.
class ShooterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameComponents();
    kv::TypeRegistry::instance().add<EngineEquip>();
    GameState::resetAll();
    kv::Random::seed(12345);
    addCamera();
  }

  void TearDown() override { GameState::resetAll(); }

  kv::World& world() { return scratch.world(); }
  void frames(int count) { scratch.steps(count); }
  // Frames covering `seconds` of the virtual clock (1/90 s each).
  void seconds(float duration) { frames(static_cast<int>(duration * 90.0f + 0.5f)); }

  // A template from JSON text, loaded as the game loads its resources.
  kv::SceneObject* writeTemplate(const std::string& path, const std::string& json) {
    scratch.write(path + ".json", json);
    kv::SceneObject* loaded = scratch.engine().resources().loadTemplate(path);
    EXPECT_NE(loaded, nullptr) << path;
    return loaded;
  }

  kv::SceneObject* spawn(const std::string& path, const std::string& json, const kv::Vec3& at) {
    kv::SceneObject* original = writeTemplate(path, json);
    return original ? world().instantiate(*original, at, kv::kIdentityRotation) : nullptr;
  }

  // "Camera", orthographic, straight above the origin: it sees x from about -35 to 35 and z
  // from -20 to 20 on a 16:9 screen.
  kv::SceneObject* addCamera() {
    kv::SceneObject* camera = world().createObject(names::Camera);
    camera->setTag("MainCamera");
    camera->transform().setPosition({0.0f, 30.0f, 0.0f});
    camera->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto* view = camera->addComponent<kv::Camera>();
    view->orthographic = true;
    view->orthographicSize = 20.0f;
    return camera;
  }

  // The run: the default goods' templates (a plain ship with engine flames, its engine and
  // weapons without shots), then "EventSystem" with a LevelRuntime, which builds the ship.
  PlayerController& startRun() {
    writeTemplate("Spaceships/a_default_spaceship", R"({
      "name": "a_default_spaceship",
      "components": [
        { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box", "size": [1.2, 0.5, 1.6] } ] } },
        { "type": "MeshRenderer", "materials": [ { "color": "#ffffff" }, { "color": "#3366ff" } ] },
        { "type": "MeshCollider", "points": [ [-0.6, -0.25, -0.8], [0.6, -0.25, -0.8], [-0.6, 0.25, -0.8],
          [0.6, 0.25, -0.8], [-0.6, -0.25, 0.8], [0.6, -0.25, 0.8], [-0.6, 0.25, 0.8], [0.6, 0.25, 0.8] ] } ],
      "children": [
        { "name": "Engine Particles Left", "position": [-0.4, 0, -0.9], "components": [
          { "type": "ParticleSystem", "minSize": 0.3, "maxSize": 0.6, "minLifetime": 0.2, "maxLifetime": 0.4 },
          { "type": "ParticleSystemRenderer" } ] },
        { "name": "Engine Particles Right", "position": [0.4, 0, -0.9], "components": [
          { "type": "ParticleSystem", "minSize": 0.3, "maxSize": 0.6, "minLifetime": 0.2, "maxLifetime": 0.4 },
          { "type": "ParticleSystemRenderer" } ] } ] })");
    writeTemplate("EngineUpgrades/aa_default_engine", R"({
      "name": "aa_default_engine",
      "components": [ { "type": "EngineEquip", "BoostMultiplier": 3, "BoostDrainRate": 0.003 } ] })");
    writeTemplate(
        "PrimaryWeapons/aa_default_bullet_level_0",
        R"({ "name": "aa_default_bullet_level_0", "components": [ { "type": "StoreMeta" } ] })");
    writeTemplate(
        "SecondaryWeapons/aa_homing_missles_level_0",
        R"({ "name": "aa_homing_missles_level_0", "components": [ { "type": "StoreMeta" } ] })");
    // The shield and sounds a boost uses, as the game has them.
    for (const char* file : {"InvincibilityShield.json", "Materials/Shield.json",
                             "Sounds/boost-start.wav", "Sounds/boost-end.wav", "Sounds/coin.wav"}) {
      copyProjectAsset(file);
    }
    kv::Settings::setInt("HasSeenGuide", 1);
    kv::SceneObject* events = world().createObject(names::EventSystem);
    runtime = events->addComponent<LevelRuntime>();
    frames(1);
    EXPECT_NE(runtime->pc.get(), nullptr) << "the run built no ship";
    return *runtime->pc.get();
  }

  kv::SceneObject& ship() { return runtime->pc->object(); }

  void copyProjectAsset(const std::string& file) {
    const std::filesystem::path target = scratch.root() / file;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(std::filesystem::path(KAVOREL_SOURCE_ASSETS) / file, target,
                               std::filesystem::copy_options::overwrite_existing);
  }

  kv::test::ScratchEngine scratch;
  LevelRuntime* runtime = nullptr;
};

}  // namespace game::test
