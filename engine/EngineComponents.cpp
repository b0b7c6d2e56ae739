#include "engine/EngineComponents.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace kv {

void registerEngineComponents() {
  componentType<Canvas>();
  componentType<RectTransform>();
  componentType<Image>();
  componentType<Text>();
  componentType<Button>();
  componentType<Toggle>();
}

}  // namespace kv
