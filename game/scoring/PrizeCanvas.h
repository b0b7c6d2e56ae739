#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The prize announcement panel. Its close button takes the panel away and closes and removes
// the chest it announced, which brings the end-of-run screen back (FCTreat).
class PrizeCanvas : public kv::Behaviour {
  KV_BEHAVIOUR(PrizeCanvas)
 public:
  static void describe(kv::FieldList& fields);

  void DestroyPrizeDetail();
};

}  // namespace game
