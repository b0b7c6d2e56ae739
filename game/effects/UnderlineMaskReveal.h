#pragma once

#include "engine/core/Behaviour.h"

namespace kv {
class RectTransform;
}

namespace game {

// Reveals an underline by widening its interface rectangle from nothing to full width, two
// seconds after it appears.
class UnderlineMaskReveal : public kv::Behaviour {
  KV_BEHAVIOUR(UnderlineMaskReveal)
 public:
  static constexpr float kFullWidth = 350.0f;

  kv::Ref<kv::RectTransform> rectTransform;

 private:
  void start() override;
};

}  // namespace game
