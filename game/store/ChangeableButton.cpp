/*
 * Gives a store button one of three looks. The public methods go through show(), which swaps the
 * sprite and keeps the button clickable, and two of them then set the alpha.
 */
#include "game/store/ChangeableButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

void ChangeableButton::describe(kv::FieldList& fields) {
  fields.KV_FIELD(inactiveImage).KV_FIELD(activeImage).KV_FIELD(disabledImage);
}

void ChangeableButton::awake() {
  button = kv::Ref<kv::Button>(object().getComponent<kv::Button>());
  image = kv::Ref<kv::Image>(object().getComponent<kv::Image>());
}

void ChangeableButton::show(kv::Name sprite) {
  if (kv::Image* own = image.get()) own->sprite = sprite;
  if (kv::Button* own = button.get()) own->interactable = true;
}

void ChangeableButton::ActivateButton() {
  show(activeImage);
}

void ChangeableButton::DeactivateButton() {
  show(inactiveImage);
  // show() leaves the colour alone, so the lower alpha set by DisableButton() has to be undone
  // here.
  if (kv::Image* own = image.get()) own->color.a = 1.0f;
}

void ChangeableButton::DisableButton() {
  show(disabledImage);
  if (kv::Image* own = image.get()) own->color.a = kDisabledAlpha;
}

}  // namespace game
