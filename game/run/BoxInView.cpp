#include "game/run/BoxInView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ViewMath.h"
#include "game/run/CameraShake.h"

namespace game {
namespace {

// Where the ray through a corner of the camera's viewport meets the plane at `height`; false
// for a ray along the plane or pointing away from it.
bool cornerOnPlane(const kv::Camera& camera, kv::Vec2 pixel, kv::Vec3 shift, float height,
                   kv::Vec2& out) {
  const kv::Ray ray = camera.screenPointToRay(pixel);
  if (std::abs(ray.direction.y) < 1e-6f) return false;
  const kv::Vec3 origin = ray.origin - shift;
  const float along = (height - origin.y) / ray.direction.y;
  if (along < 0.0f) return false;
  const kv::Vec3 point = origin + ray.direction * along;
  out = {point.x, point.z};
  return true;
}

// The stretch between two opposite edges of the view, each given by its two corners on one
// axis, that lies inside both: the inner corner of each edge counts, since a perspective view
// meets the plane in a trapezoid.
struct Span {
  float low, high;
};
Span innerSpan(float edgeA0, float edgeA1, float edgeB0, float edgeB1) {
  const bool aIsLow = edgeA0 + edgeA1 < edgeB0 + edgeB1;
  const float a = aIsLow ? std::max(edgeA0, edgeA1) : std::min(edgeA0, edgeA1);
  const float b = aIsLow ? std::min(edgeB0, edgeB1) : std::max(edgeB0, edgeB1);
  return {std::min(a, b), std::max(a, b)};
}

// Narrows [low, high] to the view's span less `margin` at each end, where they overlap.
void narrow(float& low, float& high, Span view, float margin) {
  const float from = std::max(low, view.low + margin);
  const float to = std::min(high, view.high - margin);
  if (from > to) return;
  low = from;
  high = to;
}

}  // namespace

Boundary boxInView(const Boundary& box, const kv::Camera& camera, float height, kv::Vec2 halfSize) {
  const CameraShake* shake = camera.getComponent<CameraShake>();
  const kv::Vec3 shift = shake ? shake->displacement() : kv::Vec3(0.0f);
  const glm::vec4 viewport(
      kv::render::view::viewportPixels(camera.view(), kv::Screen::width(), kv::Screen::height()));
  const kv::Vec2 low{viewport.x, viewport.y};
  const kv::Vec2 high = low + kv::Vec2(viewport.z, viewport.w);
  // Bottom-left, bottom-right, top-left, top-right; each as world (x, z).
  kv::Vec2 corner[4];
  const kv::Vec2 pixels[4] = {low, {high.x, low.y}, {low.x, high.y}, high};
  for (int i = 0; i < 4; ++i) {
    if (!cornerOnPlane(camera, pixels[i], shift, height, corner[i])) return box;
  }
  Boundary inView = box;
  // Left and right edges across x, bottom and top edges across z.
  narrow(inView.xMin, inView.xMax, innerSpan(corner[0].x, corner[2].x, corner[1].x, corner[3].x),
         halfSize.x);
  narrow(inView.zMin, inView.zMax, innerSpan(corner[0].y, corner[1].y, corner[2].y, corner[3].y),
         halfSize.y);
  return inView;
}

}  // namespace game
