#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

struct StoreItem;

// On every copy of the store's carousel: the good the copy shows and what a tap on the cost
// button does for it.
class PurchaseItem : public kv::Behaviour {
  KV_BEHAVIOUR(PurchaseItem)
 public:
  // From the copy's StoreMeta, when created.
  std::string ItemID;
  // The catalogue record of the good; null when the catalogue lacks it.
  const StoreItem* vg = nullptr;

  static void describe(kv::FieldList& fields);

  // Not owned and affordable: the confirmation panel. Owned: equip it. Too dear: the panel
  // that says so. A prize ship not won yet: nothing, it is not for sale.
  void ChooseItem();

 private:
  void awake() override;
};

}  // namespace game
