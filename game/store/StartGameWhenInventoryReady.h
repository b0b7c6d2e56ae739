#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// On the launch scene, beside StoreInit: starts the game scenes through StoreInit::StartGame as
// soon as the inventory reports it is ready, or after `latestStartSeconds` whatever happens,
// and never when the game has been started already.
class StartGameWhenInventoryReady : public kv::Behaviour {
  KV_BEHAVIOUR(StartGameWhenInventoryReady)
 public:
  float latestStartSeconds = 15.0f;

  static void describe(kv::FieldList& fields);

 private:
  void start() override;
  void update() override;
  void StartUnlessStarted();
};

}  // namespace game
