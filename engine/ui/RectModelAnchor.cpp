/*
 * Keeps an object lined up with its parent's interface rectangle as a camera sees it; each place()
 * call recomputes position and scale.
 */
#include "engine/ui/RectModelAnchor.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace kv {

void RectModelAnchor::describe(FieldList& fields) {
  fields.KV_FIELD(camera).KV_FIELD(distance).KV_FIELD(size).KV_FIELD(offset);
}

void RectModelAnchor::place() {
  const Transform* parent = transform().parent();
  const auto* rect = parent ? parent->object().getComponent<RectTransform>() : nullptr;
  const auto* view = camera ? camera->getComponent<Camera>() : nullptr;
  if (!rect || !view) return;
  const Vec4 pixels = rect->screenRect();
  // The offset is a fraction of the rectangle from its centre: 0.5 reaches the right or top edge.
  const Vec2 centre{pixels.x + pixels.z * (0.5f + offset.x),
                    pixels.y + pixels.w * (0.5f + offset.y)};
  const Vec3 at = view->screenToWorldPoint({centre.x, centre.y, distance});
  // The world length of one pixel there, measured rather than derived, so that perspective and
  // orthographic cameras both work.
  const Vec3 above = view->screenToWorldPoint({centre.x, centre.y + 1.0f, distance});
  const float worldPerPixel = glm::length(above - at);
  transform().setPosition(at);
  // Size is a share of the rectangle's height: 0.5 of 200 pixels at 0.01 world units each gives
  // scale 1.
  transform().setLocalScale(Vec3(size * pixels.w * worldPerPixel));
}

}  // namespace kv
