#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// On a coin of the festival field: every quarter second the coin is switched back on, so a
// coin that was collected is back, full size and collectable, at most 0.25 s after it went.
class CoinFestival : public kv::Behaviour {
  KV_BEHAVIOUR(CoinFestival)
 public:
  static void describe(kv::FieldList& fields);

  void Refill();

 private:
  void start() override;
};

}  // namespace game
