#include "engine/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace kv {

void registerEngineComponents() {
  TypeRegistry& registry = TypeRegistry::instance();
  registry.add<AudioSource>();
  registry.add<Animator>();
}

}  // namespace kv
