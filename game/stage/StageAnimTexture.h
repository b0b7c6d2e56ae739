#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class PlayerController;

// Scrolls the ground texture at a rate tied to the ship's flight speed, so the stage seems to
// fly past while it stands still.
class StageAnimTexture : public kv::Behaviour {
  KV_BEHAVIOUR(StageAnimTexture)
 public:
  int materialIndex = 0;
  kv::Vec2 uvAnimationRate{1.0f, 0.0f};
  std::string textureName = "_MainTex";
  bool shouldAnim = true;
  kv::Ref<PlayerController> pc;
  kv::Vec2 uvOffset{0.0f};

  static void describe(kv::FieldList& fields);
  void ResetOffset() { uvOffset = kv::Vec2(0.0f); }

 private:
  void start() override;
  void lateUpdate() override;
};

}  // namespace game
