#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "game/run/Boundary.h"

namespace game {

// The attract-mode demonstration flown behind the home screen, on the player ship while the
// home screen shows. While it is on the game plays itself, so kills earn nothing. For now the
// ship holds where it was when the home screen came up; the wandering flight comes with the
// first-run guide.
class DemoMode : public kv::Behaviour {
  KV_BEHAVIOUR(DemoMode)
 public:
  static inline bool DemoModeOn = false;

  kv::Vec3 moveToPoint{0.0f};
  Boundary b;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(moveToPoint); }

 private:
  void start() override;
  void update() override;
  void onDestroy() override;
};

}  // namespace game
