#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

struct StoreItem;

// The store's two panels: "BuyItemPanel" asks the player to confirm a purchase and
// "AffordPanel" says that a good is too dear. Both are found and hidden when the screen is
// created; at most one shows at a time.
class BuyItemHandler : public kv::Behaviour {
  KV_BEHAVIOUR(BuyItemHandler)
 public:
  kv::Ref<kv::SceneObject> BuyPanel;
  kv::Ref<kv::SceneObject> AffordPanel;

  static void describe(kv::FieldList& fields);

  // "Buy <name> for <price> coins?", with the panel's "BuyItem" button set to buy that good.
  void ShowBuyPanel(const StoreItem& good);
  void ShowAffordPanel();
  // Hides both panels.
  void HideBuyPanel();
  // Pays for the good and equips it, then closes the panel. Only the first confirmation of an
  // open panel buys: a second tap that arrives before the panel is gone finds it disarmed.
  void BuyItem(const StoreItem& good);

 private:
  void awake() override;
  void disarmBuyButton();

  bool armed_ = false;
};

}  // namespace game
