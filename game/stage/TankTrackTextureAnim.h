#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Rolls the track texture of a ground enemy at its own steady rate.
class TankTrackTextureAnim : public kv::Behaviour {
  KV_BEHAVIOUR(TankTrackTextureAnim)
 public:
  int materialIndex = 0;
  kv::Vec2 uvAnimationRate{1.0f, 0.0f};
  std::string textureName = "_MainTex";
  kv::Vec2 uvOffset{0.0f};

  static void describe(kv::FieldList& fields) {
    fields.KV_FIELD(materialIndex)
        .KV_FIELD(uvAnimationRate)
        .KV_FIELD(textureName)
        .KV_FIELD(uvOffset);
  }

 private:
  void lateUpdate() override;
};

}  // namespace game
