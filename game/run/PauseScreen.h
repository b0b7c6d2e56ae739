#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The root of the pause screen: time stands still while it shows (the menu's resume destroys
// it and sets time going again).
class PauseScreen : public kv::Behaviour {
  KV_BEHAVIOUR(PauseScreen)
 public:
  static void describe(kv::FieldList& /*fields*/) {}

 private:
  void start() override;
};

}  // namespace game
