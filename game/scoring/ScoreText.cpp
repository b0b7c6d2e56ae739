#include "game/scoring/ScoreText.h"

#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"

namespace game {
namespace {
const kv::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
const kv::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
}  // namespace

void ScoreText::onEnable() {
  flashing_ = startRoutine(Flash());
}

void ScoreText::onDisable() {
  if (flashing_) stopRoutine(flashing_);
  flashing_ = {};
}

kv::Routine ScoreText::Flash() {
  for (;;) {
    for (const kv::Color& colour : {kv::colors::white, kCyan, kYellow}) {
      if (auto* text = getComponent<kv::TextMesh>()) text->color = colour;
      co_await kv::WaitSeconds{kFlashSeconds};
    }
  }
}

}  // namespace game
