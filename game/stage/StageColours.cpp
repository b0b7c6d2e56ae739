/*
 * Chooses a random base colour for the stage and refills its accent palette, at the start and on
 * each later NewColour(). Others reach it through OfStage() and draw accents with
 * GetComplimentary(), which reads the stored palette and generates nothing.
 */
#include "game/stage/StageColours.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"

namespace game {

void StageColours::describe(kv::FieldList& fields) {
  fields.KV_FIELD(BaseColours).KV_FIELD(CurrentColour).KV_METHOD(NewColour);
}

StageColours* StageColours::OfStage() {
  return findComponent<StageColours>(kv::World::current(), names::Stage);
}

void StageColours::start() {
  NewColour();
}

void StageColours::NewColour() {
  if (!BaseColours.empty()) {
    // The indexing needs the integer range to leave out its upper end, as size() itself would be
    // past the last colour.
    CurrentColour = BaseColours[static_cast<std::size_t>(
        kv::Random::range(0, static_cast<int>(BaseColours.size())))];
    if (auto* renderer = getComponent<kv::Renderer>()) renderer->setColor(0, CurrentColour);
  }
  for (int i = 0; i < kPaletteSize; ++i) {
    ComplimentaryColours[static_cast<std::size_t>(i)] = GenerateComplimentary(i);
  }
}

kv::Color StageColours::GetComplimentary() const {
  return ComplimentaryColours[static_cast<std::size_t>(kv::Random::range(0, kPaletteSize))];
}

kv::Color StageColours::GenerateComplimentary(int index) const {
  const float golden = static_cast<float>(index) * 0.618034f;
  // Only the fraction of the golden step counts: index 2 gives 1.236, so its hue starts at 0.236
  // plus a random part.
  const float hue = kv::Random::range(0.0f, 0.37f) + (golden - std::floor(golden));
  return HSVToRGB(hue, 0.5f, 0.95f);
}

kv::Color StageColours::HSVToRGB(float H, float S, float V) {
  if (S == 0.0f) return {V, V, V, 1.0f};
  const float h = H * 6.0f;
  // k is the sector of the colour wheel and f the position within it. Hue 0.5 with S 0.5 and V
  // 0.95 gives k = 3, f = 0 and the cyan (0.475, 0.95, 0.95).
  const int k = static_cast<int>(std::floor(h));
  const float f = h - static_cast<float>(k);
  const float p = V * (1.0f - S);
  const float q = V * (1.0f - S * f);
  const float t = V * (1.0f - S * (1.0f - f));
  kv::Vec3 rgb{0.0f};
  switch (k) {
    // Sector -1 shares the colours of 5, and 6 those of 0, so hues slightly outside 0 to 1 still
    // work.
    case -1:
    case 5:
      rgb = {V, p, q};
      break;
    case 0:
    case 6:
      rgb = {V, t, p};
      break;
    case 1:
      rgb = {q, V, p};
      break;
    case 2:
      rgb = {p, V, t};
      break;
    case 3:
      rgb = {p, q, V};
      break;
    case 4:
      rgb = {t, p, V};
      break;
    default:
      break;
  }
  rgb = glm::clamp(rgb, 0.0f, 1.0f);
  return {rgb, 1.0f};
}

}  // namespace game
