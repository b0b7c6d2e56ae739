/*
 * Delivers clicks; taps and direct calls pass the same acceptsTaps() check.
 */
#include "engine/ui/Button.h"

namespace kv {

void Button::click() {
  if (!acceptsTaps()) return;
  for (const UiCall& call : onClick) call.send(*this);
  listeners_.call();
}

}  // namespace kv
