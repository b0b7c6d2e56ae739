#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Gives a shot (or any made-once object) a lifetime: it is destroyed that many seconds after
// it was created, wherever it is by then.
class DestroyAfterTime : public kv::Behaviour {
  KV_BEHAVIOUR(DestroyAfterTime)
 public:
  float secondsUntilDestroyed = 2.0f;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(secondsUntilDestroyed); }

 private:
  void awake() override;
};

}  // namespace game
