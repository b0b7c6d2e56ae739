/*
 * Draws a translucent dark panel with the frame statistics text on it. Both are laid out again on
 * each shown frame, so a new screen size takes effect at once even while the text is reused.
 */
#include "app/StatsOverlay.h"

#include <algorithm>

namespace kv::app {
namespace {

constexpr int kAboveEveryCanvas = 1 << 30;
constexpr float kLineHeight = 18.0f;
constexpr float kMargin = 8.0f;

}  // namespace

void StatsOverlay::contributeToFrame(render::RenderFrame& frame, glm::ivec2 screenSize) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // Empty text forces a refresh the first time the overlay is shown.
  if (text_.empty() || now - refreshed_ >= std::chrono::milliseconds(500)) {
    text_ = statistics_.overlayText();
    refreshed_ = now;
  }
  // Two newlines mean three lines, which gives a height of 3 * 18 * 1.25 + 2 * 8 = 83.5.
  const auto lines = static_cast<float>(std::count(text_.begin(), text_.end(), '\n') + 1);
  const float height = lines * kLineHeight * 1.25f + 2.0f * kMargin;
  const float width = std::min(static_cast<float>(screenSize.x), 900.0f);
  const float top = static_cast<float>(screenSize.y);

  render::UiItem panel;
  panel.sortingOrder = kAboveEveryCanvas;
  // The rectangle starts at its lower edge: on a screen 720 high, a panel of 83.5 starts at 636.5.
  panel.rect = {0.0f, top - height, width, height};
  panel.colour = {0.0f, 0.0f, 0.0f, 0.6f};
  frame.addUiRect(panel);

  render::TextStyle style;
  style.size = kLineHeight;
  style.colour = {0.7f, 1.0f, 0.7f, 1.0f};
  style.anchor = render::TextAnchor::UpperLeft;
  style.alignment = render::TextAlignment::Left;
  frame.addUiText(
      text_, {kMargin, top - height + kMargin, width - 2.0f * kMargin, height - 2.0f * kMargin},
      style, kAboveEveryCanvas);
}

}  // namespace kv::app
