/*
 * Shows the stored high score, or 0 without one, in its own object's text at start and sets it
 * flashing, if there is a text.
 */
#include "game/scoring/MenuScoreText.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/storage/SecureSettings.h"
#include "engine/ui/Text.h"
#include "game/common/ColourFlash.h"
#include "game/common/StoredKeys.h"

namespace game {

void MenuScoreText::start() {
  auto* text = getComponent<kv::Text>();
  if (!text) return;
  text->setText(std::to_string(kv::SecureSettings::getInt(keys::HighScore, 0)));
  startRoutine(ColourFlash::text(kv::Ref<kv::Text>(text)));
}

}  // namespace game
