#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Gives every stage section a new base colour and a palette of accent colours for the things
// placed on it. The palette spreads its hues by the golden ratio at fixed saturation and value.
class StageColours : public kv::Behaviour {
  KV_BEHAVIOUR(StageColours)
 public:
  static constexpr int kPaletteSize = 20;

  std::vector<kv::Color> BaseColours;
  std::array<kv::Color, kPaletteSize> ComplimentaryColours{};
  kv::Color CurrentColour{1.0f};

  static void describe(kv::FieldList& fields);

  void NewColour();
  // One accent colour, uniformly from the palette (transparent black before any NewColour).
  kv::Color GetComplimentary() const;
  kv::Color GenerateComplimentary(int index) const;
  // Hue is not wrapped: hues from 7/6 up fall outside the six sectors and give opaque black.
  static kv::Color HSVToRGB(float H, float S, float V);

  // The palette of the scene's "Stage", if there is one.
  static StageColours* OfStage();

 private:
  void start() override;
};

}  // namespace game
