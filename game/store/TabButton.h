#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"

namespace kv {
class Image;
}

namespace game {

class TabPrefab;

// One of the store's four tab buttons. Its object is named after the tab it opens and tagged
// "Tab"; a tap opens that tab on the store's carousel. The open tab shows its active sprite, its
// model turns to face the player and the model's particle effects (engine flames) run.
class TabButton : public kv::Behaviour {
  KV_BEHAVIOUR(TabButton)
 public:
  kv::Name inactiveImage;
  kv::Name activeImage;
  // Found when created: the button's own image and the model among its children.
  kv::Ref<kv::Image> image;
  kv::Ref<TabPrefab> tabPrefab;

  static void describe(kv::FieldList& fields);

  void ActivateButton();
  void DeactivateButton();
  // The tap: the store shows this tab.
  void ShowTab();

 private:
  void awake() override;
  void show(kv::Name sprite, bool active);
};

}  // namespace game
