#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class StageColours;

// Colours material `materialIndex` of its renderer after the stage's current colour, drawn
// towards its own grey by 1 − `saturation` and scaled by `brightness`, so scenery on the stage
// (a ridge on the horizon, a haze) belongs to each section's colour while staying duller than
// what flies over it. It follows every new colour; alpha stays the material's own.
class StageTint : public kv::Behaviour {
  KV_BEHAVIOUR(StageTint)
 public:
  int materialIndex = 0;
  float brightness = 0.5f;
  float saturation = 0.6f;

  static void describe(kv::FieldList& fields) {
    fields.KV_FIELD(materialIndex)
        .atLeast(0)
        .KV_FIELD(brightness)
        .atLeast(0)
        .KV_FIELD(saturation)
        .range(0, 1);
  }

  // The tint of `stageColour`.
  kv::Color tintOf(const kv::Color& stageColour) const;

 private:
  void start() override;
  void lateUpdate() override;

  kv::Ref<StageColours> stage_;
  kv::Color shownFor_{-1.0f};
};

}  // namespace game
