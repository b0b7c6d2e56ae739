#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace kv {

class SceneObject;

// A treasure chest that opens and closes, on scaled time. Opening, the chest rattles for a
// moment, then its lid swings up about its hinge with a little overshoot, what lies inside
// rises out of it and a glow (beams, sparkles: whatever the glow object holds) is switched on
// and swells; while open the glow breathes. Closing takes all of that back in reverse and
// switches the glow off. In data:
//   { "type": "ChestAnimation", "lid": "Body/Lid", "contents": "Body/Treasure",
//     "glow": "Body/Glow", "openAngle": -110, "openSeconds": 1.0 }
//
// The lid turns about its own local x axis (put its origin on the hinge), starting from the
// rotation it has when the chest wakes; the contents rise by `contentsRise` in their parent's
// space, growing from `contentsStartScale` of their own scale to all of it. Contents and glow
// are optional. Open while opening or open, and close while closing or closed, do nothing;
// either one in the middle of the other turns back from where the chest is.
class ChestAnimation : public Behaviour {
  KV_BEHAVIOUR(ChestAnimation)
 public:
  enum class Phase { Closed, Rattling, Opening, Open, Closing };

  Ref<SceneObject> lid;
  Ref<SceneObject> contents;
  Ref<SceneObject> glow;
  // Degrees about the lid's local x axis when fully open.
  float openAngle = -110.0f;
  float rattleSeconds = 0.4f;
  float openSeconds = 1.0f;
  float closeSeconds = 0.4f;
  Vec3 contentsRise{0.0f, 1.0f, 0.0f};
  float contentsStartScale = 0.4f;

  static void describe(FieldList& fields);

  void open();
  void close();

  Phase phase() const { return phase_; }
  // Whether the chest is on its way open or open.
  bool isOpen() const;
  // How far the lid is open: 0 shut, 1 fully open (beyond 1 while it overshoots).
  float openness() const { return openness_; }

 private:
  void awake() override;
  void update() override;

  void pose();
  // Puts the chest's own rest pose back after the rattle.
  void settle();

  Phase phase_ = Phase::Closed;
  float elapsed_ = 0.0f;      // seconds into the phase
  float openness_ = 0.0f;     // eased lid fraction now
  float closingFrom_ = 0.0f;  // the lid fraction a close started from
  Quat lidRest_ = kIdentityRotation;
  Vec3 contentsRest_{0.0f};
  Vec3 contentsScale_{1.0f};
  Vec3 glowScale_{1.0f};
  Vec3 ownPosition_{0.0f};
  Quat ownRotation_ = kIdentityRotation;
  bool restKnown_ = false;
};

}  // namespace kv
