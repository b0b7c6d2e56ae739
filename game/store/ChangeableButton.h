#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"

namespace kv {
class Button;
class Image;
}  // namespace kv

namespace game {

// The store's cost button, in one of three looks: active (the good is the one equipped),
// inactive (it can be chosen or bought) and disabled (too dear). All three stay clickable: a tap
// on a disabled one tells the player why the good cannot be bought.
class ChangeableButton : public kv::Behaviour {
  KV_BEHAVIOUR(ChangeableButton)
 public:
  static constexpr float kDisabledAlpha = 0.75f;

  kv::Name inactiveImage;
  kv::Name activeImage;
  kv::Name disabledImage;
  // The button and image of its own object, found when created.
  kv::Ref<kv::Button> button;
  kv::Ref<kv::Image> image;

  static void describe(kv::FieldList& fields);

  // The active sprite; the alpha stays as it is.
  void ActivateButton();
  // The inactive sprite at full alpha.
  void DeactivateButton();
  // The disabled sprite at kDisabledAlpha.
  void DisableButton();

 private:
  void awake() override;
  void show(kv::Name sprite);
};

}  // namespace game
