#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv::test {

// A behaviour that shows what a driver script did to the game on the interface texts of its
// scene, for the script's expect steps to read: "Label" (clicks of "PlayButton", and "arrived"
// 2 s after one), "Touches" (the last touch seen: phase and pixels), "Focus" (focus changes),
// "Frames" (frames run). Escape pauses and resumes.
class DriveProbe : public Behaviour {
  KV_BEHAVIOUR(DriveProbe)
 public:
  static void describe(FieldList& fields) { fields.KV_METHOD(Play).KV_METHOD(Arrive); }

  void Play();
  void Arrive();

 private:
  void update() override;
  void onApplicationFocus(bool focused) override;
  void show(std::string_view object, const std::string& text);

  int plays_ = 0;
  int frames_ = 0;
  int losses_ = 0;
  int gains_ = 0;
};

}  // namespace kv::test
