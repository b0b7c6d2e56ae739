#pragma once

#include <climits>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kv::render {

enum class Projection { Orthographic, Perspective };

// What a camera does to its viewport before drawing: stacked cameras (a second camera over the
// stage) clear only depth or nothing.
enum class ClearMode { Colour, DepthOnly, Nothing };

// The glow post-effect: pixels brighter than `threshold` (by their brightest channel) are
// blurred and added back, `intensity` times.
struct GlowSettings {
  bool enabled = false;
  float threshold = 0.6f;
  float intensity = 1.2f;
};

// One camera for one frame, in world terms. The camera looks along its forward axis
// rotation * (0, 0, 1) with rotation * (0, 1, 0) up; with no rotation x is to the right, y up
// and z into the screen.
struct CameraView {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Projection projection = Projection::Orthographic;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  ClearMode clear = ClearMode::Colour;
  glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};
  float depth = 0.0f;                          // cameras draw in increasing depth
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions, from bottom-left
  GlowSettings glow;
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: objects on layer n are drawn
  // Where the camera draws among the interface's canvases: after those whose sorting order is
  // below this, before the others. The default puts it under the whole interface.
  int interfaceOrder = kUnderInterface;

  static constexpr int kUnderInterface = INT_MIN;

  bool seesLayer(uint32_t layer) const { return layer < 32 && ((cullingMask >> layer) & 1u) != 0; }
};

}  // namespace kv::render
