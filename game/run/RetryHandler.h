#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The end-of-run screen: continue the run once, start a new run, or go back home.
class RetryHandler : public kv::Behaviour {
  KV_BEHAVIOUR(RetryHandler)
 public:
  kv::Ref<kv::SceneObject> advertResumeButton;
  kv::Ref<kv::SceneObject> noAdInfoButton;
  // The store tab the screen's store button opens.
  static constexpr const char* kFirstTabName = "spaceships";
  static inline std::string activateTabName = kFirstTabName;

  static void describe(kv::FieldList& fields);
  static void resetStatics() { activateTabName = kFirstTabName; }

  // The "Continue" button: the ship is marked as resumed and the run goes on.
  void ResumePlay();
  // Back to the home screen.
  void RestartGame();
  // A new run: the current scene again.
  void Reload();
  void CheckLastWatchedAdvert();

 private:
  void start() override;
};

}  // namespace game
