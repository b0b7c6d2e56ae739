/*
 * Survives scene loads and reacts to each one by placing the player and setting the music volume.
 * Doors fill in the return position, rotation and house type beforehand, and the scene's build
 * index decides which of them is used.
 */
#include "game/run/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {
namespace {

const kv::Name kPlayer{"_First Person Controller"};
constexpr int kOutdoorScene = 1;
constexpr int kHouseScene = 2;
constexpr float kOutdoorVolume = 0.7f;
constexpr float kIndoorVolume = 0.3f;

}  // namespace

void GameManager::describe(kv::FieldList& fields) {
  fields.KV_FIELD(LastDoor)
      .KV_FIELD(PlayerRotation)
      .KV_FIELD(BigHouseSpawn)
      .KV_FIELD(MedHouseSpawn)
      .KV_FIELD(SmallHouseSpawn)
      .KV_FIELD(HouseTypeTarget);
}

void GameManager::start() {
  kv::World& w = world();
  w.dontDestroyOnLoad(object());
  kv::Ref<GameManager> self(this);
  // Registered before the first load below, so that load is handled too. The listener holds a
  // reference and checks it, as it may be called after the manager is gone.
  w.addSceneLoadedListener([self](kv::Scene& scene, kv::SceneLoadMode) {
    if (GameManager* manager = self.get()) manager->sceneLoaded(scene);
  });
  w.loadScene(kOutdoorScene);
}

void GameManager::sceneLoaded(kv::Scene& scene) {
  kv::SceneObject* player = world().find(kPlayer);
  auto* music = getComponent<kv::AudioSource>();
  if (scene.buildIndex() == kOutdoorScene) {
    if (player) player->transform().setPositionAndRotation(LastDoor, PlayerRotation);
    if (music) music->volume = kOutdoorVolume;
  } else if (scene.buildIndex() == kHouseScene) {
    if (music) music->volume = kIndoorVolume;
    // The big house is the fallback when neither of the other types matches.
    const kv::Ref<kv::SceneObject>* spawn = &BigHouseSpawn;
    if (HouseTypeTarget == HouseTypesEnum::MedHouse) spawn = &MedHouseSpawn;
    if (HouseTypeTarget == HouseTypesEnum::SmallHouse) spawn = &SmallHouseSpawn;
    // Indoors only the position is set; the player's rotation stays as it is.
    if (player && *spawn) player->transform().setPosition((*spawn)->transform().position());
  }
}

}  // namespace game
