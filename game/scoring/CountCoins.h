#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// On the end-of-run screen: counts the run's coins over on screen, one by one, from the run's
// tally into the balance shown. The final hit has banked them already with the run's records
// (ScoreRewards::ReportRun); coins the wreck collected after it are banked here, at once.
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

  int countedUp_ = 0;  // coins of the tally that reached the balance
};

}  // namespace game
