/*
 * Tweens a single number, the width, and writes it into the rectangle at each step, keeping
 * whatever height the rectangle has at that moment.
 */
#include "game/effects/UnderlineMaskReveal.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {
constexpr float kHiddenWidth = 0.0001f;
constexpr float kRevealAfter = 2.0f;
constexpr float kRevealSeconds = 1.0f;
}  // namespace

void UnderlineMaskReveal::start() {
  rectTransform = getComponent<kv::RectTransform>();
  // The callback runs long after start() has returned, so it holds a reference and checks it; a
  // rectangle gone by then is skipped.
  kv::Ref<kv::RectTransform> rect = rectTransform;
  kv::TweenSystem::current()
      .value(&object(), kHiddenWidth, kFullWidth, kRevealSeconds,
             [rect](float width) {
               if (kv::RectTransform* target = rect.get()) {
                 target->setSize({width, target->size().y});
               }
             })
      .ease(kv::Ease::OutQuad)
      .delay(kRevealAfter);
}

}  // namespace game
