#include "app/Registration.h"

#include "app/demo/DemoComponents.h"
#include "game/GameComponents.h"

namespace kv::app {

void registerComponents() {
  game::registerGameComponents();
  demo::registerDemoComponents();
}

}  // namespace kv::app
