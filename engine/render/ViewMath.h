#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/CameraView.h"

// The rotation and view conventions every angle in the game data assumes: Euler angles
// (x, y, z) in degrees compose as R = Ry * Rx * Rz (z applied first), an object's right, up and
// forward are R * (1,0,0), R * (0,1,0), R * (0,0,1), and the world is left-handed on screen:
// x right, y up, z into the screen for an unrotated camera.
namespace kv::render::view {

glm::quat fromEulerDegrees(const glm::vec3& degrees);

inline glm::vec3 right(const glm::quat& r) {
  return r * glm::vec3(1, 0, 0);
}
inline glm::vec3 up(const glm::quat& r) {
  return r * glm::vec3(0, 1, 0);
}
inline glm::vec3 forward(const glm::quat& r) {
  return r * glm::vec3(0, 0, 1);
}

// World to view space for GLM's right-handed projections: view x = right, view y = up and view
// -z = forward, i.e. the camera's inverse pose followed by a z flip.
glm::mat4 viewMatrix(const glm::vec3& position, const glm::quat& rotation);
// `aspect` is width / height of the camera's viewport in pixels.
glm::mat4 projectionMatrix(const CameraView& camera, float aspect);
inline glm::mat4 viewProjection(const CameraView& camera, float aspect) {
  return projectionMatrix(camera, aspect) * viewMatrix(camera.position, camera.rotation);
}

// Viewport of a camera in pixels (x, y, width, height from bottom-left), at least 1x1, for a
// drawable of the given size.
glm::ivec4 viewportPixels(const CameraView& camera, int drawableWidth, int drawableHeight);
float viewportAspect(const CameraView& camera, int drawableWidth, int drawableHeight);

}  // namespace kv::render::view
