/*
 * Lets colour tweens read and write a text; the target must be a Text.
 */
#include "engine/ui/Text.h"

namespace kv {

ColorAccess Text::colorAccess() {
  return {
      [](Component& target, int) { return static_cast<Text&>(target).color; },
      [](Component& target, int, const Color& color) { static_cast<Text&>(target).color = color; }};
}

}  // namespace kv
