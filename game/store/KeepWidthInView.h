#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// On the store's perspective camera: widens the view on a tall (portrait) screen so that at
// least `width` world units stay in sight across at `focusDistance`, and keeps the camera's
// own vertical field of view (`fieldOfView`) wherever that already shows enough.
class KeepWidthInView : public kv::Behaviour {
  KV_BEHAVIOUR(KeepWidthInView)
 public:
  float width = 5.5f;
  float focusDistance = 10.5f;
  float fieldOfView = 34.0f;

  static void describe(kv::FieldList& fields);

 private:
  void lateUpdate() override;
};

}  // namespace game
