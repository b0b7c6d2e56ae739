/*
 * Links a tab's tap to the carousel and shows which tab is open. A tap passes the object's name to
 * TabScreen, which then calls ActivateButton or DeactivateButton on the tab buttons. The tap
 * itself changes no look, so the buttons follow the store also when a tab is opened without a tap.
 */
#include "game/store/TabButton.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/store/SwipeStoreItem.h"
#include "game/store/TabPrefab.h"

namespace game {

void TabButton::describe(kv::FieldList& fields) {
  fields.KV_FIELD(inactiveImage).KV_FIELD(activeImage).KV_METHOD(ShowTab);
}

void TabButton::awake() {
  image = kv::Ref<kv::Image>(object().getComponent<kv::Image>());
  tabPrefab = kv::Ref<TabPrefab>(object().getComponentInChildren<TabPrefab>(true));
  if (auto* button = object().getComponent<kv::Button>()) {
    button->addListener([this] { ShowTab(); });
  }
}

void TabButton::ShowTab() {
  if (auto* store = findComponent<SwipeStoreItem>(world(), names::EventSystem)) {
    store->TabScreen(object().name().str());
  }
}

void TabButton::ActivateButton() {
  show(activeImage, true);
}

void TabButton::DeactivateButton() {
  show(inactiveImage, false);
}

void TabButton::show(kv::Name sprite, bool active) {
  if (kv::Image* own = image.get()) own->sprite = sprite;
  TabPrefab* model = tabPrefab.get();
  // A tab without a model still changes its sprite; only the turn and the particle effects are
  // skipped.
  if (!model) return;
  std::vector<kv::ParticleSystem*> emitters;
  model->object().getComponentsInChildren(emitters, true);
  for (kv::ParticleSystem* emitter : emitters) emitter->emitting = active;
  if (active) {
    model->RotateToActive();
  } else {
    model->RotateToInactive();
  }
}

}  // namespace game
