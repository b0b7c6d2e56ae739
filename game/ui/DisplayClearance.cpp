/*
 * Moves a group of interface elements clear of a stage rail and of the display elements belonging
 * to that rail. Each frame, place returns the group to its authored heights, measures it, gets the
 * limit from limitFor and applies the shift from shiftFor. The heights are captured once in start,
 * before the first placement, because each placement begins from them.
 */
#include "game/ui/DisplayClearance.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"

namespace game {
namespace {

// The rectangles are x, y, width and height. Ones that only touch at an edge do not count as
// sharing columns.
bool shareColumns(const kv::Vec4& a, const kv::Vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z;
}

// What a display element covers on screen. A text's rectangle leaves room for longer texts (a
// score of more digits, a bigger coin count): only the part its letters cover counts, measured
// in the face every renderer has (the bold one is a little wider, which the margin takes up).
kv::Vec4 drawnArea(const kv::SceneObject& element, const kv::RectTransform& rect, kv::Vec2 screen) {
  const kv::Vec4 area = rect.screenRect();
  const auto* text = element.getComponent<kv::Text>();
  if (!text || !kv::RenderSystem::hasCurrent()) return area;
  const kv::render::Font* font = kv::RenderSystem::current().font();
  if (!font) return area;
  const float pixelsPerUnit = kv::LayoutFrame::of(element, screen).pixelsPerUnit();
  const float letters =
      kv::render::TextLayout(*font).measure(text->text(), text->fontSize * pixelsPerUnit).x +
      2.0f * text->outlineWidth * pixelsPerUnit;
  // Letters wider than the rectangle count only up to its width.
  const float width = std::min(area.z, letters);
  // 0, 1, 2: the text keeps to the rectangle's left edge, its centre or its right edge.
  const float keptTo = static_cast<float>(static_cast<int>(text->anchor) % 3) * 0.5f;
  // For a rectangle 200 wide at x = 100 with centred letters 80 wide, the result runs from 160 to
  // 240.
  return {area.x + (area.z - width) * keptTo, area.y, width, area.w};
}

// Grows [low, high] to take in what `element` and everything under it cover on screen: a
// picture is often an empty holder around its parts.
void takeIn(const kv::SceneObject& element, kv::Vec2 screen, kv::Vec2& low, kv::Vec2& high) {
  if (element.getComponent<kv::RectTransform>()) {
    const kv::Vec4 pixels = kv::LayoutFrame::of(element, screen).screenRect();
    // A holder without a size adds nothing itself, but its children are still visited.
    if (pixels.z > 0.0f && pixels.w > 0.0f) {
      low = glm::min(low, kv::Vec2{pixels.x, pixels.y});
      high = glm::max(high, kv::Vec2{pixels.x + pixels.z, pixels.y + pixels.w});
    }
  }
  for (const kv::Transform* child : element.transform().children()) {
    takeIn(child->object(), screen, low, high);
  }
}

}  // namespace

void DisplayClearance::describe(kv::FieldList& fields) {
  fields.KV_FIELD(side).KV_FIELD(elements).KV_FIELD(display).KV_FIELD(margin);
}

// The upper side only moves down, the lower only up. With limit 900 and margin 10, an upper group
// reaching 950 moves by -60; one reaching 850 stays put.
float DisplayClearance::shiftFor(Rail side, ScreenSpan group, float limit, float margin) {
  if (side == Rail::Upper) return std::min(0.0f, limit - margin - group.high);
  return std::max(0.0f, limit + margin - group.low);
}

void DisplayClearance::start() {
  authored_.capture(elements);
  place();
}

void DisplayClearance::lateUpdate() {
  place();
}

kv::Vec4 DisplayClearance::authoredArea(kv::Vec2 screen) {
  // Measured where the last frame's shift left it, the group would seem clear and jump back.
  authored_.place(elements, 0.0f, screen);
  // The corners start inverted, so the first rectangle sets both. If nothing has a size they stay
  // so, and shiftFor returns 0.
  kv::Vec2 low{1e30f}, high{-1e30f};
  for (const kv::Ref<kv::SceneObject>& element : elements) {
    if (element && element->getComponent<kv::RectTransform>()) {
      takeIn(*element, screen, low, high);
    }
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool DisplayClearance::limitFor(const kv::Vec4& group, kv::Vec2 screen, float& limit) {
  const kv::Camera* camera = kv::Camera::main();
  if (camera && !rails_) {
    rails_ = kv::Ref<StageRails>(findComponent<StageRails>(world(), names::Stage));
  }
  const StageRails* stage = camera ? rails_.get() : nullptr;
  // Without a camera or rails there is no limit, and the group stays at its authored heights.
  if (!stage) return false;
  const std::array<ScreenSpan, 2> rails = stage->onScreen(*camera);
  // Where the rail lies beyond the screen, the screen's edge is the limit instead.
  limit = side == Rail::Upper ? std::min(rails[0].low, screen.y) : std::max(rails[1].high, 0.0f);

  if (!hud_) hud_ = kv::Ref<kv::SceneObject>(world().find(display));
  const kv::SceneObject* hud = hud_.get();
  if (!hud || !hud->activeInHierarchy()) return true;
  // The display may carry several RailClearance components, so all its components are looked
  // through and those of the other rail skipped.
  for (std::size_t c = 0; c < hud->componentCount(); ++c) {
    const auto* row = dynamic_cast<const RailClearance*>(hud->componentAt(c));
    if (!row || row->rail != side) continue;
    for (const kv::Ref<kv::SceneObject>& element : row->elements) {
      const auto* rect = element ? element->getComponent<kv::RectTransform>() : nullptr;
      if (!rect || !element->activeInHierarchy()) continue;
      const kv::Vec4 area = drawnArea(*element, *rect, screen);
      // An element wholly to the left or right of the group can't overlap it, so it sets no limit.
      if (!shareColumns(area, group)) continue;
      limit = side == Rail::Upper ? std::min(limit, area.y) : std::max(limit, area.y + area.w);
    }
  }
  return true;
}

void DisplayClearance::place() {
  const kv::Vec2 screen = kv::Screen::size();
  if (screen.y <= 0.0f || !authored_.of(elements)) return;
  const kv::Vec4 group = authoredArea(screen);
  float limit = 0.0f;
  const kv::SceneObject* first = nullptr;
  for (const kv::Ref<kv::SceneObject>& element : elements) {
    if (element && element->getComponent<kv::RectTransform>()) {
      first = element.get();
      break;
    }
  }
  if (!first || !limitFor(group, screen, limit)) return;
  // The margin is in interface units, scaled by the first element's parent: 8 units at 2 pixels
  // per unit are 16 pixels.
  const float gap = margin * kv::LayoutFrame::parentOf(*first, screen).pixelsPerUnit();
  // One shift serves the whole group, so the spacing within it is kept.
  authored_.place(elements, shiftFor(side, {group.y, group.y + group.w}, limit, gap), screen);
}

}  // namespace game
