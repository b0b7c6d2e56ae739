#include "game/ui/RailClearance.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/RectTransform.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"

namespace game {
namespace {

float zoomOf(const kv::Camera& camera) {
  return camera.orthographic ? camera.orthographicSize : camera.fieldOfView;
}

}  // namespace

void RailClearance::describe(kv::FieldList& fields) {
  fields.KV_FIELD(rail).KV_FIELD(elements).KV_FIELD(margin);
}

float RailClearance::shiftFor(Rail side, ScreenSpan group, ScreenSpan rail, float screenHeight,
                              float margin) {
  if (side == Rail::Lower) {
    // The lower rail is the upper one of the screen turned upside down.
    const auto flip = [screenHeight](ScreenSpan span) {
      return ScreenSpan{screenHeight - span.high, screenHeight - span.low};
    };
    return -shiftFor(Rail::Upper, flip(group), flip(rail), screenHeight, margin);
  }
  const float height = group.high - group.low;
  const float band = screenHeight - rail.high;
  // Up into the band if the group reaches down to the rail: the band holds it, so its top stays
  // on screen.
  if (band >= height + 2.0f * margin) return std::max(0.0f, rail.high + margin - group.low);
  // Down into the play field if it reaches up to the rail.
  return std::min(0.0f, rail.low - margin - group.high);
}

void RailClearance::start() {
  authored_.capture(elements);
  place();
}

void RailClearance::lateUpdate() {
  const kv::Camera* camera = kv::Camera::main();
  if (!camera) return;
  if (kv::Screen::size() != placedScreen_ || zoomOf(*camera) != placedZoom_) place();
}

const StageRails* RailClearance::rails() {
  if (!rails_) rails_ = kv::Ref<StageRails>(findComponent<StageRails>(world(), names::Stage));
  return rails_.get();
}

void RailClearance::place() {
  const kv::Camera* camera = kv::Camera::main();
  const kv::Vec2 screen = kv::Screen::size();
  if (!camera || screen.y <= 0.0f || !authored_.of(elements)) return;
  placedScreen_ = screen;
  placedZoom_ = zoomOf(*camera);
  // Without a stage there is nothing to keep clear of: the data's layout stands.
  const StageRails* stage = rails();
  if (!stage) return;

  // The group as the data lays it out, before any earlier shift.
  authored_.place(elements, 0.0f, screen);
  ScreenSpan group{1e30f, -1e30f};
  const kv::SceneObject* first = nullptr;
  for (const kv::Ref<kv::SceneObject>& held : elements) {
    kv::SceneObject* element = held.get();
    if (!element || !element->getComponent<kv::RectTransform>()) continue;
    const kv::Vec4 pixels = kv::LayoutFrame::of(*element, screen).screenRect();
    group.low = std::min(group.low, pixels.y);
    group.high = std::max(group.high, pixels.y + pixels.w);
    if (!first) first = element;
  }
  if (!first) return;

  const std::array<ScreenSpan, 2> spans = stage->onScreen(*camera);
  const ScreenSpan& mine = rail == Rail::Upper ? spans[0] : spans[1];
  const float gap = margin * kv::LayoutFrame::parentOf(*first, screen).pixelsPerUnit();
  const float shift = shiftFor(rail, group, mine, screen.y, gap);
  if (shift != 0.0f) authored_.place(elements, shift, screen);
}

}  // namespace game
