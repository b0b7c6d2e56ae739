#include "app/Registration.h"

#include "app/demo/DemoComponents.h"

namespace kv::app {

void registerComponents() {
  demo::registerDemoComponents();
}

}  // namespace kv::app
