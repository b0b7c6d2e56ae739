#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/physics/Ray.h"
#include "engine/render/CameraView.h"
#include "engine/render/SystemSlot.h"

namespace kv {

// What a camera does to its part of the screen before drawing: stacked cameras (a second
// camera over the stage) clear only depth, or nothing.
enum class ClearFlags { SolidColor, Depth, Nothing };

template <>
struct EnumNames<ClearFlags> {
  static constexpr std::array<std::string_view, 3> names{"SolidColor", "Depth", "Nothing"};
};

// A view of the world from its object's position along the object's forward axis, drawn into
// `rect` of the screen (fractions, from the bottom-left). Cameras draw in increasing depth.
//
// Screen points are in pixels of the drawable with the origin at the BOTTOM-LEFT corner, as
// touches report them; x grows to the right and y upwards.
class Camera : public Component {
  KV_COMPONENT(Camera)
 public:
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color backgroundColor{0.05f, 0.06f, 0.12f, 1.0f};
  ClearFlags clearFlags = ClearFlags::SolidColor;
  float depth = 0.0f;
  LayerMask cullingMask;
  Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
  // A camera of 3D things inside the interface (models on buttons) draws after the canvases
  // whose sortingOrder is below interfaceOrder and before the rest; by default it draws under
  // the whole interface. Such a camera should clear depth only.
  int interfaceOrder = render::CameraView::kUnderInterface;

  ~Camera() override;

  static void describe(FieldList& fields);

  // The enabled camera on an object tagged "MainCamera", else the first enabled camera (in the
  // order they became enabled); null when there is none.
  static Camera* main();

  // From the near plane through the pixel, direction of unit length.
  Ray screenPointToRay(Vec2 pixels) const;
  // x, y in pixels; z the distance in front of the camera in world units.
  Vec3 worldToScreenPoint(Vec3 world) const;
  // `screen` is x, y in pixels and z the distance in front of the camera in world units.
  Vec3 screenToWorldPoint(Vec3 screen) const;
  // Width / height of the camera's part of the screen.
  float aspect() const;

  // This camera as the renderer sees it, glow included.
  render::CameraView view() const;

 private:
  friend class RenderSystem;
  void onLive() override;
  void onDormant() override;

  SystemSlot slot_;
};

}  // namespace kv
