/*
 * Fades a full-screen flash by the square of the real time it has left. show() spawns the
 * template, awake() finds the edge image and sets the peak, and update() lowers the alpha until
 * the object destroys itself.
 */
#include "game/run/HitFlash.h"

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game {

void HitFlash::describe(kv::FieldList& fields) {
  fields.KV_FIELD(seconds).KV_FIELD(peakAlpha);
}

kv::SceneObject* HitFlash::show(kv::World& world) {
  const kv::SceneObject* look = kv::Resources::current().loadTemplate(kTemplate);
  if (!look) return nullptr;
  kv::SceneObject* flash = world.instantiate(*look, kv::Vec3(0.0f), kv::kIdentityRotation);
  flash->setName(kName);
  return flash;
}

void HitFlash::awake() {
  if (kv::Transform* child = transform().find("Edge")) {
    edge_ = kv::Ref<kv::Image>(child->object().getComponent<kv::Image>());
  }
  showAlpha(peakAlpha);
}

void HitFlash::update() {
  shownFor_ += kv::Time::unscaledDeltaTime();
  // Halfway, at 0.2 of 0.4 seconds, left is 0.5 and the alpha 0.9 * 0.25 = 0.225. A duration of
  // zero or less counts as finished, so nothing is divided by it.
  const float left = seconds > 0.0f ? 1.0f - shownFor_ / seconds : 0.0f;
  if (left <= 0.0f) {
    world().destroy(&object());
    return;
  }
  showAlpha(peakAlpha * left * left);
}

void HitFlash::showAlpha(float alpha) {
  if (kv::Image* image = edge_.get()) image->color.a = alpha;
}

}  // namespace game
