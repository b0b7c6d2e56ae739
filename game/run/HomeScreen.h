#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The home screen over the game scene: while it shows, the ship flies by itself and cannot be
// hit; the play action starts a run by loading the game scene again without the home screen.
// It shows the missions too, with their progress so far.
class HomeScreen : public kv::Behaviour {
  KV_BEHAVIOUR(HomeScreen)
 public:
  bool demoMode = false;
  kv::Ref<kv::SceneObject> player;

  static void describe(kv::FieldList& fields);

  void SetDemoMode();
  void UnsetDemoMode();
  // The play button.
  void StartGame();
  // Relabels the login buttons as the menu does.
  void CheckSocialLogin();

 private:
  void start() override;
  void update() override;
  void setShipCollider(bool enabled);
};

}  // namespace game
