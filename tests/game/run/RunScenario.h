#pragma once

#include "engine/EngineComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/storage/Settings.h"
#include "game/common/Tags.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/run/LevelRuntime.h"
#include "game/run/PlayerController.h"
#include "tests/game/store/GameFixture.h"

namespace game::test {

// The real game scene, started the way a run starts (no home screen, the guide seen), on the
// game's own assets, with a scratch player and the virtual clock.
class RunScenario : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    kv::registerEngineComponents();
    startEngine(KAVOREL_SOURCE_ASSETS);
    kv::Settings::setInt("HasSeenGuide", 1);
    ASSERT_TRUE(world().loadSceneNow("Level 1-1"));
    ship = world().findWithTag(tags::Player);
    ASSERT_NE(ship, nullptr);
    controller = ship->getComponent<PlayerController>();
    runtime = world().find(names::EventSystem)->getComponent<LevelRuntime>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(runtime, nullptr);
  }

  // Nothing arrives: the director, the wall builder and the powerups offered with each section
  // are switched off.
  void quietStage() {
    if (kv::SceneObject* director = world().find(names::MasterEnemyCreator)) {
      director->getComponent<MasterEnemyCreator>()->setEnabled(false);
    }
    if (kv::SceneObject* walls = world().find("Wall Spawn Point")) walls->setActive(false);
    if (kv::SceneObject* offers = world().find(kSectionPowerups)) offers->setActive(false);
  }

  static constexpr const char* kSectionPowerups = "Section Powerups";

  void seconds(double duration) {
    runFrames(static_cast<int>(duration / kv::Engine::kVirtualFrameSeconds + 0.5));
  }

  // Where a finger must be for the touch ray to meet the drag plane at (x, z).
  kv::Vec2 screenPointOver(float x, float z) const {
    const kv::Vec3 pixel = kv::Camera::main()->worldToScreenPoint({x, 2.0f, z});
    return {pixel.x, pixel.y};
  }

  kv::ScriptedInput& fingers() { return engine->input().scripted(); }

  kv::SceneObject* ship = nullptr;
  PlayerController* controller = nullptr;
  LevelRuntime* runtime = nullptr;
};

}  // namespace game::test
