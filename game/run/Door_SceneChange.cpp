/*
 * Turns a touch by the player's trigger into a fade, a note to the GameManager and a delayed scene
 * load. The manager is looked up at start, and the place to return to is written into it before
 * the routine that loads the scene begins.
 */
#include "game/run/Door_SceneChange.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/run/GameManager.h"

namespace game {
namespace {

const kv::Name kGameManager{"__GameManager"};
const kv::Name kHouse{"House"};
const kv::Name kFade{"Fade"};
// The outdoor scene, where a door remembers where the player stood.
constexpr int kOutdoorScene = 1;
// How far in front of the door the player comes back out.
constexpr float kStepOutside = 2.0f;
constexpr float kFadeSeconds = 1.0f;

}  // namespace

void Door_SceneChange::describe(kv::FieldList& fields) {
  fields.KV_FIELD(_animator).KV_FIELD(level_id).KV_FIELD(canFade).KV_FIELD(HouseType);
}

void Door_SceneChange::start() {
  gameManager = kv::Ref<GameManager>(findComponent<GameManager>(world(), kGameManager));
}

void Door_SceneChange::onTriggerEnter(kv::Collider& other) {
  if (!canFade || !other.isTrigger || !other.object().compareTag(tags::Player)) return;
  // Cleared before anything else, so a further touch during the fade cannot start a second load.
  canFade = false;
  if (kv::Animator* animator = _animator.get()) animator->setTrigger(kFade);
  const kv::Scene* scene = world().activeScene();
  GameManager* manager = gameManager.get();
  if (manager && scene && scene->buildIndex() == kOutdoorScene) {
    const kv::Transform& door = transform();
    const kv::Vec3 outside = door.position() + kStepOutside * door.forward();
    // The height is the player's, not the door's: a door at (5, 0, 3) facing +z, with the player
    // at height 1, gives (5, 1, 5).
    manager->LastDoor = {outside.x, other.transform().position().y, outside.z};
    manager->PlayerRotation = door.rotation();
    // A door without the house tag leaves the last house type as it was.
    if (object().compareTag(kHouse)) manager->HouseTypeTarget = HouseType;
  }
  startRoutine(changeScene());
}

kv::Routine Door_SceneChange::changeScene() {
  co_await kv::WaitSeconds{kFadeSeconds};
  world().loadScene(level_id);
}

}  // namespace game
