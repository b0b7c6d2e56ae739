#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Switches a placed object off (back to its pool) once it has left the view. A check every
// 4 s also catches objects that were never seen; it runs for the first use only, after which
// leaving the view is what switches the object off.
class GenericObstacleDestroy : public kv::Behaviour {
  KV_BEHAVIOUR(GenericObstacleDestroy)
 public:
  static constexpr float kCheckSeconds = 4.0f;

  static void describe(kv::FieldList& fields) { fields.KV_METHOD(Destroy); }

  // Switches the object off at once (for animation events).
  void Destroy();

 private:
  void start() override;
  void onDisable() override;
  void onBecameInvisible() override;
  void checkUnseen();
};

}  // namespace game
