#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv {

// On a camera's object: while enabled, that camera's image glows where it is bright. Pixels
// brighter than `threshold` (by their brightest channel) are blurred and added back
// `intensity` times.
class GlowEffect : public Component {
  KV_COMPONENT(GlowEffect)
 public:
  float intensity = 1.2f;
  float threshold = 0.6f;

  static void describe(FieldList& fields) { fields.KV_FIELD(intensity).KV_FIELD(threshold); }
};

}  // namespace kv
