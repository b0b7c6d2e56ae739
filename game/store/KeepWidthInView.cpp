/*
 * Sets the camera's vertical field of view anew in each lateUpdate from its current aspect, so a
 * changed screen shape is picked up without an event.
 */
#include "game/store/KeepWidthInView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace game {
namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

}  // namespace

void KeepWidthInView::describe(kv::FieldList& fields) {
  fields.KV_FIELD(width).KV_FIELD(focusDistance).KV_FIELD(fieldOfView);
}

void KeepWidthInView::lateUpdate() {
  auto* camera = object().getComponent<kv::Camera>();
  if (!camera) return;
  const float aspect = camera->aspect();
  if (aspect <= 0.0f || focusDistance <= 0.0f) return;
  // The vertical angle whose horizontal span at the focus distance is `width`.
  const float needed = 2.0f * std::atan(width * 0.5f / (focusDistance * aspect)) * kDegrees;
  // With the default fields, aspect 0.5 needs about 55.3 degrees, which beats 34; aspect 1 needs
  // about 29.4, so 34 stays.
  camera->fieldOfView = std::clamp(std::max(fieldOfView, needed), 1.0f, 150.0f);
}

}  // namespace game
