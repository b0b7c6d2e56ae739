#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace game {

// The game's flashing: white, cyan and yellow for a tenth of a second each, round and round.
// A score text flashes its one colour; the ship that cannot be hurt flashes its materials in
// turn, each through the three colours, and then starts again from the first.
class ColourFlash {
 public:
  static constexpr std::array<kv::Color, 3> kColours{
      kv::colors::white, kv::Color{0.0f, 1.0f, 1.0f, 1.0f}, kv::Color{1.0f, 0.92f, 0.016f, 1.0f}};
  static constexpr float kStepSeconds = 0.1f;

  // Paint `slot` in `colour`, then wait kStepSeconds.
  struct Step {
    int slot;
    kv::Color colour;
  };

  // The endless steps of a flash over `slots` slots; none at all when there are no slots.
  class Steps {
   public:
    struct End {};
    class Iterator {
     public:
      explicit Iterator(std::size_t slots) : slots_(slots) {}
      Step operator*() const { return {static_cast<int>(slot_), kColours[colour_]}; }
      Iterator& operator++() {
        if (++colour_ == kColours.size()) {
          colour_ = 0;
          if (++slot_ == slots_) slot_ = 0;
        }
        return *this;
      }
      bool operator==(End) const { return slots_ == 0; }

     private:
      std::size_t slots_;
      std::size_t slot_ = 0;
      std::size_t colour_ = 0;
    };

    explicit Steps(std::size_t slots) : slots_(slots) {}
    Iterator begin() const { return Iterator(slots_); }
    End end() const { return {}; }

   private:
    std::size_t slots_;
  };

  static Steps over(std::size_t slots) { return Steps(slots); }

  // Flashes a text (any component with a `color`) for as long as the routine runs.
  template <class TextComponent>
  static kv::Routine text(kv::Ref<TextComponent> target) {
    for (const Step step : over(1)) {
      if (TextComponent* shown = target.get()) shown->color = step.colour;
      co_await kv::WaitSeconds{kStepSeconds};
    }
  }
};

}  // namespace game
