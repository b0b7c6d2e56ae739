#include "app/Registration.h"

#include "app/demo/DemoComponents.h"
#include "engine/EngineComponents.h"

namespace kv::app {

void registerComponents() {
  registerEngineComponents();
  demo::registerDemoComponents();
}

}  // namespace kv::app
