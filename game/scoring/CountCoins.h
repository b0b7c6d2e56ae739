#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// On the end-of-run screen: credits the run's coins to the coin balance at once, then counts
// them over on screen, one by one, from the run's tally into the balance shown.
class CountCoins : public kv::Behaviour {
  KV_BEHAVIOUR(CountCoins)
 public:
  int coinsCollected = 0;
  int coinsCollectedCounter = 0;
  int coinBalance = 0;

  static void describe(kv::FieldList& fields);

 private:
  void start() override;
  kv::Routine Count();
  void show();
};

}  // namespace game
