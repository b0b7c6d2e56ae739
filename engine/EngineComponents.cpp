#include "engine/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace kv {

void registerEngineComponents() {
  TypeRegistry& registry = TypeRegistry::instance();
  registry.add<AudioSource>();
  registry.add<Animator>();
  registry.add<Canvas>();
  registry.add<RectTransform>();
  registry.add<Image>();
  registry.add<Text>();
  registry.add<Button>();
  registry.add<Toggle>();
}

}  // namespace kv
