/*
 * Starts all the motions of an arriving image in start() and leaves them to the tween system, with
 * delays setting their order. Growth and position shake run together from the first moment; the
 * fade and the sound begin half a second in.
 */
#include "game/effects/FlyIn.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

constexpr float kGrowSeconds = 1.5f;
const kv::Vec3 kShake{1.0f, 1.0f, 1.0f};
// The wobble waits 0.05 seconds past the 1.5 seconds of growth, so the two tweens never write the
// scale at the same time.
constexpr float kWobbleAfter = 1.55f;
constexpr float kWobbleSeconds = 0.5f;
const kv::Vec3 kWobble{0.1f, 0.1f, 0.1f};
constexpr float kFadeAfter = 0.5f;
constexpr float kFadeSeconds = 2.0f;
constexpr float kSoundAfter = 0.5f;

}  // namespace

void FlyIn::start() {
  targetImage = getComponent<kv::Image>();
  kv::TweenSystem& tweens = kv::TweenSystem::current();
  kv::SceneObject& self = object();
  tweens.scale(self, kv::Vec3(1.0f), kGrowSeconds).ease(kv::Ease::InCirc);
  tweens.shakePosition(self, kShake, kGrowSeconds);
  tweens.shakeScale(self, kWobble, kWobbleSeconds).delay(kWobbleAfter);
  if (kv::Image* image = targetImage.get()) {
    // The fade starts only after its delay; until then the image would show in its scene colour.
    image->color = kv::Color(1.0f, 1.0f, 1.0f, 0.0f);
    // The tween outlives this call, so its callback holds a reference and looks the image up at
    // each step.
    kv::Ref<kv::Image> faded = image;
    tweens
        .value(&self, 0.0f, 1.0f, kFadeSeconds,
               [faded](float alpha) {
                 if (kv::Image* target = faded.get()) target->color = {1.0f, 1.0f, 1.0f, alpha};
               })
        .ease(kv::Ease::OutExpo)
        .delay(kFadeAfter);
  }
  if (auto* sound = getComponent<kv::AudioSource>()) sound->playDelayed(kSoundAfter);
}

}  // namespace game
