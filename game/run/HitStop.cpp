#include "game/run/HitStop.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"

namespace game {

void HitStop::freeze(kv::SceneObject& holder, float seconds) {
  if (kv::Time::timeScale() != 1.0f || holder.getComponent<HitStop>()) return;
  auto* stop = holder.addComponent<HitStop>();
  stop->remaining_ = seconds;
  stop->holding_ = true;
  kv::Time::setTimeScale(0.0f);
}

void HitStop::update() {
  remaining_ -= kv::Time::unscaledDeltaTime();
  if (remaining_ <= 0.0f) letGo();
}

void HitStop::onDisable() {
  letGo();
}

void HitStop::letGo() {
  if (!holding_) return;
  holding_ = false;
  // Still the stop this made: nobody has set the time scale since, and no pause screen is up
  // (pausing sets the same 0, and the pause screen hands time back when it closes).
  if (kv::Time::timeScale() == 0.0f && !world().findWithTag(tags::PauseScreen)) {
    kv::Time::setTimeScale(1.0f);
  }
  world().destroy(this);
}

}  // namespace game
