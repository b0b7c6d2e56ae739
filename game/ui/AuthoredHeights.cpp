/*
 * Records the heights of a list of elements and places them at those heights plus a common shift.
 */
#include "game/ui/AuthoredHeights.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/RectTransform.h"

namespace game {

void AuthoredHeights::capture(const Elements& elements) {
  heights_.clear();
  for (const kv::Ref<kv::SceneObject>& element : elements) {
    const auto* rect = element ? element->getComponent<kv::RectTransform>() : nullptr;
    // An element without a rectangle still takes a slot, so that heights_[i] belongs to
    // elements[i].
    heights_.push_back(rect ? rect->anchoredPosition.y : 0.0f);
  }
}

void AuthoredHeights::place(const Elements& elements, float pixels, kv::Vec2 screen) const {
  for (std::size_t i = 0; i < elements.size() && i < heights_.size(); ++i) {
    kv::SceneObject* element = elements[i].get();
    auto* rect = element ? element->getComponent<kv::RectTransform>() : nullptr;
    if (!rect) continue;
    // Converts to the units of the element's parent: 30 pixels at 2 pixels per unit are 15.
    const float moved = pixels == 0.0f
                            ? 0.0f
                            : pixels / kv::LayoutFrame::parentOf(*element, screen).pixelsPerUnit();
    rect->anchoredPosition.y = heights_[i] + moved;
  }
}

}  // namespace game
