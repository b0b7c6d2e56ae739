#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The layers that touch rays may hit, set in the scene on "EventSystem".
class DragTouchLayerMask : public kv::Behaviour {
  KV_BEHAVIOUR(DragTouchLayerMask)
 public:
  kv::LayerMask layerMask;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(layerMask); }
};

}  // namespace game
