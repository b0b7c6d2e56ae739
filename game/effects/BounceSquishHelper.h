#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "game/effects/BounceSquish.h"

namespace game {

// The bounce settings of an enemy template: the idle motion it gets when spawned alone, and
// the formation motions it must not be given (a flat enemy that cannot squash, say).
class BounceSquishHelper : public kv::Behaviour {
  KV_BEHAVIOUR(BounceSquishHelper)
 public:
  using EffectMode = BounceSquish::EffectMode;

  EffectMode effectMode = EffectMode::None;
  std::vector<EffectMode> IgnoreFormationEffects;

  static void describe(kv::FieldList& fields) {
    fields.KV_FIELD(effectMode).KV_FIELD(IgnoreFormationEffects);
  }

  // Whether a formation moving in `mode` may give this enemy that motion.
  bool accepts(EffectMode mode) const;
};

}  // namespace game
