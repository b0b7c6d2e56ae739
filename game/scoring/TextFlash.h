#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace game {

// The flashing of score texts: white, cyan and yellow for a tenth of a second each, round
// and round for as long as the routine runs. Works on any text component with a `color`.
class TextFlash {
 public:
  static constexpr kv::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
  static constexpr kv::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};

  template <class TextComponent>
  static kv::Routine run(kv::Ref<TextComponent> text) {
    for (;;) {
      for (const kv::Color& colour : {kv::colors::white, kCyan, kYellow}) {
        if (TextComponent* target = text.get()) target->color = colour;
        co_await kv::WaitSeconds{0.1f};
      }
    }
  }
};

}  // namespace game
