#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "game/common/LevelFiling.h"

namespace game {

// Level-aware pool on a spawner object: copies of the spawner's templates, filed into five
// level lists by each template's ObjectLevel. A copy is free while it is inactive in the
// scene; it is taken by activating it and given back by being deactivated.
class ObjectPooler : public kv::Behaviour {
  KV_BEHAVIOUR(ObjectPooler)
 public:
  using ObjectList = std::vector<kv::Ref<kv::SceneObject>>;

  bool reuseInOrder = true;
  bool willGrow = true;
  std::vector<kv::TemplateRef> EnemyTemplates;
  ObjectList Level1PooledObjects;
  ObjectList Level15PooledObjects;
  ObjectList Level2PooledObjects;
  ObjectList Level25PooledObjects;
  ObjectList Level3PooledObjects;

  static void describe(kv::FieldList& fields);

  // An inactive, unpositioned copy or null. An empty `withName` asks for any template of the
  // level; otherwise for a copy whose name occurs inside `withName`.
  kv::SceneObject* GetPooledObject(std::string_view withName, std::string_view level);
  void BuildAllObjects();
  kv::SceneObject* BuildObjectType(std::string_view name, std::string_view level);
  kv::SceneObject* BuildRandomObjectType(std::string_view level);

 private:
  void start() override;
  std::array<ObjectList*, LevelFiling::kListCount> lists();
  ObjectList& listFor(std::string_view level);
  kv::SceneObject* makeCopy(const kv::SceneObject& original, bool keepTemplateName);
  void file(kv::SceneObject& copy);
};

}  // namespace game
