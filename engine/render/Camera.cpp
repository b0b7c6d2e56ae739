/*
 * Turns a camera's transform and fields into a CameraView for rendering, and converts between
 * screen pixels and world space. The conversions start from frameOf(), which reduces a fresh
 * view() to axes, a viewport in pixels and a reach. Nothing is cached, so an edited field counts
 * from the next call. The camera adds itself to the current RenderSystem when it goes live and
 * removes itself when it goes dormant or is destroyed.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/GlowEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ViewMath.h"

namespace kv {
namespace {

const Name kMainCameraTag{"MainCamera"};

// The camera's axes and how far one unit of normalised device coordinates reaches: in world
// units on any plane (orthographic), or per unit of distance in front (perspective).
struct Frame {
  Vec3 position, right, up, forward;
  glm::vec4 viewport;  // pixels
  Vec2 reach;
};

}  // namespace

Camera::~Camera() {
  if (slot_.index >= 0 && RenderSystem::hasCurrent()) RenderSystem::current().remove(*this);
}

void Camera::describe(FieldList& fields) {
  fields.KV_FIELD(orthographic)
      .KV_FIELD(orthographicSize)
      .KV_FIELD(fieldOfView)
      .KV_FIELD(nearClip)
      .KV_FIELD(farClip)
      .KV_FIELD(backgroundColor)
      .KV_FIELD(clearFlags)
      .KV_FIELD(depth)
      .KV_FIELD(cullingMask)
      .KV_FIELD(interfaceOrder)
      .KV_FIELD(rect);
}

// The first registered camera with the tag wins, and without a tagged one the first registered
// camera stands in. Null when there is no render system or no camera.
Camera* Camera::main() {
  if (!RenderSystem::hasCurrent()) return nullptr;
  const std::vector<Camera*>& cameras = RenderSystem::current().cameras();
  for (Camera* camera : cameras) {
    if (camera->object().compareTag(kMainCameraTag)) return camera;
  }
  return cameras.empty() ? nullptr : cameras.front();
}

render::CameraView Camera::view() const {
  render::CameraView v;
  const Transform& t = transform();
  v.position = t.position();
  v.rotation = t.rotation();
  v.projection = orthographic ? render::Projection::Orthographic : render::Projection::Perspective;
  v.orthographicSize = orthographicSize;
  v.fieldOfView = fieldOfView;
  v.nearPlane = nearClip;
  v.farPlane = farClip;
  switch (clearFlags) {
    case ClearFlags::SolidColor:
      v.clear = render::ClearMode::Colour;
      break;
    case ClearFlags::Depth:
      v.clear = render::ClearMode::DepthOnly;
      break;
    case ClearFlags::Nothing:
      v.clear = render::ClearMode::Nothing;
      break;
  }
  v.clearColour = backgroundColor;
  v.depth = depth;
  v.viewport = rect;
  v.cullingMask = cullingMask.bits;
  v.interfaceOrder = interfaceOrder;
  // Without an enabled GlowEffect on the object, the view keeps its default glow settings.
  if (const GlowEffect* glow = getComponent<GlowEffect>(); glow && glow->enabled()) {
    v.glow.enabled = true;
    v.glow.intensity = glow->intensity;
    v.glow.threshold = glow->threshold;
  }
  return v;
}

float Camera::aspect() const {
  return render::view::viewportAspect(view(), Screen::width(), Screen::height());
}

namespace {

Frame frameOf(const Camera& camera) {
  const render::CameraView v = camera.view();
  Frame f;
  f.position = v.position;
  f.right = v.rotation * kRight;
  f.up = v.rotation * kUp;
  f.forward = v.rotation * kForward;
  f.viewport = glm::vec4(render::view::viewportPixels(v, Screen::width(), Screen::height()));
  const float aspect = f.viewport.z / f.viewport.w;
  const float halfHeight = camera.orthographic ? camera.orthographicSize
                                               : std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  // For example, a perspective field of view of 60 degrees on a 1600x900 viewport gives tan(30) =
  // 0.577 upwards and 0.577 * 1.778 = 1.026 sideways.
  f.reach = {halfHeight * aspect, halfHeight};
  return f;
}

// Maps the viewport's edges to -1 and 1, so on a viewport 800 wide starting at 0, pixel 600 gives
// 600 / 800 * 2 - 1 = 0.5. Pixels outside it are not clamped.
Vec2 toNdc(const Frame& f, Vec2 pixels) {
  return {(pixels.x - f.viewport.x) / f.viewport.z * 2.0f - 1.0f,
          (pixels.y - f.viewport.y) / f.viewport.w * 2.0f - 1.0f};
}

}  // namespace

Ray Camera::screenPointToRay(Vec2 pixels) const {
  const Frame f = frameOf(*this);
  const Vec2 ndc = toNdc(f, pixels);
  const Vec3 across = f.right * (ndc.x * f.reach.x) + f.up * (ndc.y * f.reach.y);
  if (orthographic) return {f.position + across + f.forward * nearClip, f.forward};
  // `toward` has a forward part of 1, so nearClip of it ends on the near plane.
  const Vec3 toward = f.forward + across;
  return {f.position + toward * nearClip, glm::normalize(toward)};
}

// The returned z is the signed distance along the forward axis, not a depth-buffer value. It is
// negative behind the camera, where the perspective divide also mirrors x and y, so check z before
// using them.
Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Frame f = frameOf(*this);
  const Vec3 d = world - f.position;
  const float inFront = glm::dot(d, f.forward);
  Vec2 ndc{glm::dot(d, f.right) / f.reach.x, glm::dot(d, f.up) / f.reach.y};
  if (!orthographic) {
    // A point in the camera's own plane has no place on the screen; keep it finite.
    ndc /= std::abs(inFront) > 1e-6f ? inFront : 1e-6f;
  }
  return {f.viewport.x + (ndc.x + 1.0f) * 0.5f * f.viewport.z,
          f.viewport.y + (ndc.y + 1.0f) * 0.5f * f.viewport.w, inFront};
}

// Undoes worldToScreenPoint(): z counts from the camera's position, not from the near plane. In
// perspective the sideways offset grows with z, so z = 0 gives the camera's position for every
// pixel.
Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  const Frame f = frameOf(*this);
  const Vec2 ndc = toNdc(f, Vec2(screen));
  const Vec3 across = f.right * (ndc.x * f.reach.x) + f.up * (ndc.y * f.reach.y);
  if (orthographic) return f.position + across + f.forward * screen.z;
  return f.position + (f.forward + across) * screen.z;
}

void Camera::onLive() {
  if (RenderSystem::hasCurrent()) RenderSystem::current().add(*this);
}

void Camera::onDormant() {
  if (RenderSystem::hasCurrent()) RenderSystem::current().remove(*this);
}

}  // namespace kv
