/*
 * Shows the stored distance record in its own object's text at start and sets it flashing; without
 * a text it does nothing.
 */
#include "game/scoring/DistanceScoreText.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/storage/SecureSettings.h"
#include "engine/ui/Text.h"
#include "game/common/ColourFlash.h"
#include "game/common/StoredKeys.h"

namespace game {

std::string DistanceScoreText::label(float distance) {
  // Wide enough for the largest float; 12.34 gives "12.3 space miles".
  char digits[48];
  std::snprintf(digits, sizeof digits, "%.1f", static_cast<double>(distance));
  return std::string(digits) + " space miles";
}

void DistanceScoreText::start() {
  auto* text = getComponent<kv::Text>();
  if (!text) return;
  text->setText(label(kv::SecureSettings::getFloat(keys::DistanceHighScore, 0.0f)));
  startRoutine(ColourFlash::text(kv::Ref<kv::Text>(text)));
}

}  // namespace game
