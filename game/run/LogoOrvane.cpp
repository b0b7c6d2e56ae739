/*
 * Plays a one-time entrance for a logo. start() gathers the image and the texts below it, hides
 * them through setAlpha(), then queues a scale tween and an alpha tween that share one delay and
 * length, so size and opacity finish together.
 */
#include "game/run/LogoOrvane.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

constexpr float kAppearAfter = 1.5f;
constexpr float kAppearSeconds = 0.5f;
constexpr float kChimeAfter = 2.0f;

// Walks the children depth first and appends to out; the object passed in is not itself checked
// for a text.
void collectTexts(kv::Transform& parent, std::vector<kv::Ref<kv::Text>>& out) {
  for (kv::Transform* child : parent.children()) {
    if (auto* text = child->object().getComponent<kv::Text>()) out.emplace_back(text);
    collectTexts(*child, out);
  }
}

}  // namespace

void LogoOrvane::start() {
  targetImage = getComponent<kv::Image>();
  collectTexts(transform(), wordmark_);
  // Must follow the two gathering steps, as it only reaches what they stored.
  setAlpha(0.0f);
  kv::TweenSystem& tweens = kv::TweenSystem::current();
  kv::SceneObject& self = object();
  tweens.scale(self, kv::Vec3(1.0f), kAppearSeconds).ease(kv::Ease::InCirc).delay(kAppearAfter);
  // The tween calls back on later frames, so it holds a Ref and checks it each time.
  kv::Ref<LogoOrvane> logo(this);
  tweens
      .value(&self, 0.0f, 1.0f, kAppearSeconds,
             [logo](float alpha) {
               if (LogoOrvane* target = logo.get()) target->setAlpha(alpha);
             })
      .delay(kAppearAfter);
  // 2.0 s is the 1.5 s delay plus the 0.5 s growth, so the chime sounds as the logo reaches full
  // size.
  if (auto* chime = getComponent<kv::AudioSource>()) chime->playDelayed(kChimeAfter);
}

void LogoOrvane::setAlpha(float alpha) {
  // The image is tinted plain white, while the texts keep their own colour and change only in
  // alpha.
  if (kv::Image* image = targetImage.get()) image->color = {1.0f, 1.0f, 1.0f, alpha};
  for (const kv::Ref<kv::Text>& ref : wordmark_) {
    if (kv::Text* text = ref.get()) text->color.a = alpha;
  }
}

}  // namespace game
