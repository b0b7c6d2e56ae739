/*
 * Runs the four registration functions one after the other, engine components first and the game's
 * summary reporter last.
 */
#include "app/Registration.h"

#include "app/GameSummary.h"
#include "app/demo/DemoComponents.h"
#include "engine/EngineComponents.h"
#include "game/GameComponents.h"

namespace kv::app {

void registerComponents() {
  registerEngineComponents();
  game::registerGameComponents();
  demo::registerDemoComponents();
  registerGameSummary();
}

}  // namespace kv::app
