/*
 * Scrolls a layer by subtracting a wrapped drift from its starting local x.
 */
#include "game/stage/ParallaxLayer.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"
#include "game/stage/StageAnimTexture.h"

namespace game {

void ParallaxLayer::start() {
  pc = kv::Ref<PlayerController>(findShipController(world()));
  homeX_ = transform().localPosition().x;
  if (kv::Transform* parent = transform().parent()) {
    // The search starts at the parent; if no ground is found, the layer drifts whenever there is a
    // ship.
    stageGround_ =
        kv::Ref<StageAnimTexture>(parent->object().getComponentInParent<StageAnimTexture>());
  }
}

void ParallaxLayer::lateUpdate() {
  const PlayerController* ship = pc.get();
  if (!ship) return;
  if (const StageAnimTexture* ground = stageGround_.get(); ground && !ground->shouldAnim) return;
  // With a repeat of 10, a drift of 9.9 plus 0.3 wraps to 0.2, keeping the overshoot so the step
  // stays smooth.
  drift = std::fmod(drift + ship->flightSpeed * speedFraction * kv::Time::deltaTime(), wrapLength);
  kv::Vec3 at = transform().localPosition();
  at.x = homeX_ - drift;
  transform().setLocalPosition(at);
}

}  // namespace game
