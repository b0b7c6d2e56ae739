#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/GameComponents.h"
#include "game/GameState.h"
#include "tests/support/ScratchEngine.h"

namespace game::test {

// A scratch engine with the game's behaviours, for combat tests that write the templates they
// need: process state as a fresh start has it, objects made from JSON, frames of the virtual
// clock.
class CombatFixture : public ::testing::Test {
 protected:
  CombatFixture() {
    registerGameComponents();
    GameState::resetAll();
  }
  ~CombatFixture() override { GameState::resetAll(); }

  kv::World& world() { return scratch.world(); }

  // The component a test relies on; its absence fails the test with the reason.
  template <class T>
  static T& require(const kv::SceneObject& object) {
    T* found = object.getComponent<T>();
    if (!found) {
      throw std::runtime_error("no " + std::string(T::kTypeName) + " on " + object.name().str());
    }
    return *found;
  }
  static kv::Transform& requireChild(const kv::SceneObject& object, const char* path) {
    kv::Transform* found = object.transform().find(path);
    if (!found) throw std::runtime_error(std::string("no ") + path + " in " + object.name().str());
    return *found;
  }
  void frames(int count) { scratch.steps(count); }

  // Writes `json` as the template at `resourcePath`.
  void writeTemplate(const std::string& resourcePath, const std::string& json) {
    scratch.write(resourcePath + ".json", json);
  }
  kv::SceneObject* loadTemplate(const std::string& resourcePath) {
    return scratch.engine().resources().loadTemplate(resourcePath);
  }
  // A copy of the object described by `json`, placed in the scene where the JSON puts it.
  kv::SceneObject* spawn(const std::string& json) {
    kv::SceneObject* made = scratch.instantiate("Test/Object" + std::to_string(++made_), json);
    EXPECT_NE(made, nullptr) << json;
    return made;
  }

  // An enemy on the ship's height with a box around it and two coloured materials.
  kv::SceneObject* enemyAt(float x, float z, float health, const std::string& extra = "") {
    return spawn(R"({ "name": "Enemy", "tag": "Enemy", "position": [)" + std::to_string(x) +
                 ", 2, " + std::to_string(z) + R"(], "components": [
      { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box" }, { "shape": "box", "material": 1 } ] } },
      { "type": "MeshRenderer", "materials": [ { "color": "#00ff00" }, { "color": "#0000ff" } ] },
      { "type": "BoxCollider", "size": [1, 1, 1] },
      { "type": "Enemy", "enemyHealth": )" +
                 std::to_string(health) + R"( })" + extra + " ] }");
  }

  // The effect pools an enemy's death takes from, each holding copies of a bare template.
  void addEffectPools() {
    writeTemplate("Fx/Explosion", R"({ "name": "Explosion", "components": [
        { "type": "ParticleSystem", "burst": 5, "loop": false } ],
      "children": [ { "name": "decals_group_component", "position": [0.5, -3, 0.25] } ] })");
    writeTemplate("Fx/Small", R"({ "name": "Small", "components": [
        { "type": "ParticleSystem", "burst": 3, "loop": false } ] })");
    writeTemplate("Fx/Text", R"({ "name": "Text", "components": [ { "type": "TextMesh" } ] })");
    writeTemplate("Fx/Rocket", R"({ "name": "Rocket", "components": [
        { "type": "ParticleSystem", "burst": 4, "loop": false } ] })");
    for (const auto& [pool, effect] :
         {std::pair{"ExplosionPool", "Fx/Explosion"}, std::pair{"SmallExplosionPool", "Fx/Small"},
          std::pair{"ScoreTextPool", "Fx/Text"}, std::pair{"RocketExplosionPool", "Fx/Rocket"}}) {
      spawn(
          std::string(R"({ "name": ")") + pool +
          R"(", "components": [ { "type": "GenericObjectPooler", "warmAmount": 2, "objectsToPool": [")" +
          effect + R"("] } ] })")
          ->setName(pool);
    }
    frames(1);  // the pools warm up when they start
  }

  kv::test::ScratchEngine scratch;

 private:
  int made_ = 0;
};

}  // namespace game::test
