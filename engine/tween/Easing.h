#pragma once

#include <optional>
#include <string_view>

namespace kv {

// The standard easing curves. Each maps progress t in [0, 1] to an eased fraction with
// ease(0) = 0 and ease(1) = 1 (back and elastic overshoot in between).
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

float ease(Ease curve, float t);

// Names as data writes them: "linear", "easeInQuad", "easeOutBounce", ...
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease curve);

}  // namespace kv
