#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv {
class Image;
class World;
}  // namespace kv

namespace game {

// The screen's edges flare red on the hit that dooms the ship and fade out over a moment of
// real time (the moment the hit stops the game's time included), then the flash is gone.
// Carried by the template "Effects/HitFlash": a canvas over the run's display with the edge
// image as its child "Edge".
class HitFlash : public kv::Behaviour {
  KV_BEHAVIOUR(HitFlash)
 public:
  static constexpr const char* kTemplate = "Effects/HitFlash";
  static constexpr const char* kName = "HitFlash";

  float seconds = 0.4f;
  float peakAlpha = 0.9f;

  static void describe(kv::FieldList& fields);

  // A flash over the whole screen; null without the template.
  static kv::SceneObject* show(kv::World& world);

 private:
  void awake() override;
  void update() override;
  void showAlpha(float alpha);

  kv::Ref<kv::Image> edge_;
  float shownFor_ = 0.0f;
};

}  // namespace game
