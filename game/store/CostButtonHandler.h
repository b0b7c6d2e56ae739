#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The store's two big buttons: the cost button acts for the good on show, the play button
// leaves the store for a run.
class CostButtonHandler : public kv::Behaviour {
  KV_BEHAVIOUR(CostButtonHandler)
 public:
  static void describe(kv::FieldList& fields);

  // ChooseItem of the good on show (the carousel's CurrentItem).
  void ChooseCurrentItem();
  // Loads "Level 1-1" as the only scene, which starts a run at once.
  void PlayGame();
};

}  // namespace game
