#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "game/run/HitCauseHighlight.h"

namespace game {

// Makes the hit that dooms the ship felt and its cause plain: the moment the ship starts to
// die, time stops for an instant, the screen's edges flare red, and whatever hit it (a shot,
// an enemy, a wall the ship was pushed back by, spikes, a missile) is highlighted with a ring
// pulsing where it struck, until the run continues or ends. On the player's ship, told by its
// PlayerController.
class HitFeedback : public kv::Behaviour {
  KV_BEHAVIOUR(HitFeedback)
 public:
  static constexpr const char* kMarkerTemplate = "Effects/HitMarker";
  static constexpr const char* kMarkerName = "HitCauseMarker";
  // A shot or an enemy destroys the ship at the contact itself; a wall or a pole does so once
  // it has pushed the ship out of its box or out of sight, which takes a while.
  static constexpr double kStrikeWindowSeconds = 0.1;
  static constexpr double kPushWindowSeconds = 1.5;

  // Called by the ship's first hit: time stops and the edges flare at once; the cause is
  // picked at the next update, once every contact of this physics step has been heard.
  void shipDoomed();
  // Called when the ship flies on after its death (a continue): the marks go.
  void runGoesOn();

 private:
  // Something that touched the ship, and when (real time).
  struct Touch {
    kv::Ref<kv::SceneObject> object;
    kv::Vec3 point{0.0f};
    double at = -1.0e9;
  };

  void update() override;
  void onDisable() override;
  void onCollisionEnter(const kv::Collision& collision) override;
  void onCollisionStay(const kv::Collision& collision) override;

  void remember(const kv::Collision& collision);
  void markCause();
  // The highlight and the marker go; the cause is as it was.
  void clear();
  const Touch* cause() const;
  void pulseMarker();

  Touch strike_;  // the last enemy or enemy shot
  Touch push_;    // the last wall, pole or obstacle
  kv::Ref<HitCauseHighlight> highlight_;
  kv::Ref<kv::SceneObject> marker_;
  double doomedAt_ = 0.0;
  bool doomed_ = false;
  bool causeToMark_ = false;
};

}  // namespace game
