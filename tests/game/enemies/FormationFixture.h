#pragma once

#include <string>
#include <vector>

#include "game/enemies/EnemyFormation.h"
#include "game/enemies/ObjectPooler.h"
#include "game/stage/GenericObstacleMove.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {

// Spawn points whose pools hold plain enemy types named "T0", "T1", ...: a request for any
// type hands out the first free one in that order, so the names of a formation's members show
// which requests it made. Like the game's enemies they carry Enemy, which strips what a
// formation gave them when they are switched off.
class FormationFixture : public ShooterFixture {
 protected:
  static std::string enemyJson(const std::string& name, const char* level = "Level1",
                               const std::string& extraComponents = "") {
    return R"({ "name": ")" + name + R"(", "tag": "Enemy", "components": [
      { "type": "ObjectLevel", "level": ")" +
           level + R"(" },
      { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box", "size": [1, 1, 1] } ] } },
      { "type": "MeshRenderer" },
      { "type": "Enemy" },
      { "type": "GenericObstacleMove" })" +
           extraComponents + " ] }";
  }

  // A spawn point named `name` whose pool copies `types` enemy templates "T0", "T1", ...
  ObjectPooler& spawnPoint(const char* name, int types, const kv::Vec3& at = kv::Vec3(0.0f)) {
    std::vector<std::string> paths;
    for (int i = 0; i < types; ++i) {
      const std::string type = "T" + std::to_string(i);
      writeTemplate("Enemies/" + type, enemyJson(type));
      paths.push_back("Enemies/" + type);
    }
    return poolAt(name, paths, at);
  }

  ObjectPooler& poolAt(const char* name, const std::vector<std::string>& templates,
                       const kv::Vec3& at = kv::Vec3(0.0f)) {
    kv::SceneObject* point = world().createObject(name);
    point->transform().setPosition(at);
    auto* pool = point->addComponent<ObjectPooler>();
    for (const std::string& path : templates) {
      pool->EnemyTemplates.push_back(
          {kv::Ref<kv::SceneObject>(scratch.engine().resources().loadTemplate(path)), path});
    }
    frames(1);  // the pool makes its copies when it starts
    return *pool;
  }

  // A formation made from `json` (the formation's component) as the spawner makes one: a copy
  // of a template, which assembles itself at once.
  template <class Formation>
  Formation& makeFormation(const std::string& component) {
    ++made_;
    const std::string path = "Formations/F" + std::to_string(made_);
    kv::SceneObject* original =
        writeTemplate(path, R"({ "name": "F)" + std::to_string(made_) + R"(", "components": [ )" +
                                component + " ] }");
    kv::SceneObject* copy = world().instantiate(*original);
    auto* formation = copy->getComponent<Formation>();
    EXPECT_NE(formation, nullptr);
    return *formation;
  }

  // Switches a formation off, handing its members back, and lets the end of the frame remove
  // what they carried for that use.
  void release(EnemyFormation& formation) {
    formation.object().setActive(false);
    frames(1);
  }

  // Whether the member scrolls with the stage on its own: its formation has handed it over.
  static bool handedToStage(const kv::SceneObject& member) {
    const auto* move = member.getComponent<GenericObstacleMove>();
    return move && move->enabled();
  }

  static std::vector<std::string> memberNames(const EnemyFormation& formation) {
    std::vector<std::string> names;
    for (const auto& member : formation.enemies)
      names.push_back(member ? member->name().str() : "-");
    return names;
  }

 private:
  int made_ = 0;
};

}  // namespace game::test
