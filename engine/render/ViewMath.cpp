/*
 * Turns a camera's pose, lens settings and viewport fractions into GLM matrices and a pixel
 * rectangle. The view matrix depends only on position and rotation, the projection on the lens and
 * an aspect. viewportAspect takes its ratio from the same rounded rectangle that viewportPixels
 * returns, so a projection built with it matches the pixels covered.
 */
#include "engine/render/ViewMath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace kv::render::view {

glm::quat fromEulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::mat4 viewMatrix(const glm::vec3& position, const glm::quat& rotation) {
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return flipZ * glm::inverse(pose);
}

glm::mat4 projectionMatrix(const CameraView& camera, float aspect) {
  // A zero, negative or NaN aspect becomes 1, since both projections divide by it.
  aspect = aspect > 0.0f ? aspect : 1.0f;
  if (camera.projection == Projection::Orthographic) {
    // The size is half the visible height: 5 at aspect 2 shows 20 by 10 units.
    const float h = camera.orthographicSize;
    return glm::ortho(-h * aspect, h * aspect, -h, h, camera.nearPlane, camera.farPlane);
  }
  return glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearPlane,
                          camera.farPlane);
}

glm::ivec4 viewportPixels(const CameraView& camera, int drawableWidth, int drawableHeight) {
  const auto w = static_cast<float>(drawableWidth);
  const auto h = static_cast<float>(drawableHeight);
  const int x = static_cast<int>(std::lround(camera.viewport.x * w));
  const int y = static_cast<int>(std::lround(camera.viewport.y * h));
  // Rounding the far edge, not the width, lets neighbours meet exactly: halves of 101 pixels
  // become 0 to 51 and 51 to 101.
  const int right = static_cast<int>(std::lround((camera.viewport.x + camera.viewport.z) * w));
  const int top = static_cast<int>(std::lround((camera.viewport.y + camera.viewport.w) * h));
  return {x, y, std::max(right - x, 1), std::max(top - y, 1)};
}

float viewportAspect(const CameraView& camera, int drawableWidth, int drawableHeight) {
  const glm::ivec4 v = viewportPixels(camera, drawableWidth, drawableHeight);
  return static_cast<float>(v.z) / static_cast<float>(v.w);
}

}  // namespace kv::render::view
