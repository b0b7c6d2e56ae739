#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "game/run/Door_SceneChange.h"

namespace kv {
class Scene;
}

namespace game {

// Carries the player between the outdoor scene (build index 1) and the house scene (index 2)
// through their doors: it lives across scene loads, starts the outdoor scene, and places
// "_First Person Controller" where each scene wants it — outdoors in front of the door last
// used, indoors at the spawn point of the house entered — with the music quieter indoors.
class GameManager : public kv::Behaviour {
  KV_BEHAVIOUR(GameManager)
 public:
  kv::Vec3 LastDoor{0.0f};
  kv::Quat PlayerRotation = kv::kIdentityRotation;
  kv::Ref<kv::SceneObject> BigHouseSpawn;
  kv::Ref<kv::SceneObject> MedHouseSpawn;
  kv::Ref<kv::SceneObject> SmallHouseSpawn;
  HouseTypesEnum HouseTypeTarget = HouseTypesEnum::BigHouse;

  static void describe(kv::FieldList& fields);

 private:
  void start() override;
  void sceneLoaded(kv::Scene& scene);
};

}  // namespace game
