#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Rocks a formation about its x axis, from -maxTilt to maxTilt and back, without end.
class FormationLeftToRight : public kv::Behaviour {
  KV_BEHAVIOUR(FormationLeftToRight)
 public:
  float maxTilt = 3.0f;  // degrees

  static void describe(kv::FieldList& fields);

 private:
  void awake() override;
};

}  // namespace game
