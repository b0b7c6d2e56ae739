/*
 * Ties a renderer's registration to its live and dormant hooks, and reads and changes its
 * materials by index. Colour requests for index 0 go first to the subclass's own colour, if it has
 * one; otherwise checkIndex guards the list, logging a bad index so that the caller can fall back
 * or do nothing.
 */
#include "engine/render/Renderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"

namespace kv {

// Components go dormant before they are destroyed; this only guards against a renderer that
// never did (a world torn down without its hooks).
Renderer::~Renderer() {
  if (systemIndex_ >= 0 && RenderSystem::hasCurrent()) RenderSystem::current().remove(*this);
}

void Renderer::describe(FieldList& fields) {
  fields.add<&Renderer::materials_>("materials");
}

render::Material& Renderer::material() {
  if (materials_.empty()) materials_.emplace_back();
  return materials_.front();
}

bool Renderer::checkIndex(int index, std::string_view what) const {
  if (index >= 0 && static_cast<std::size_t>(index) < materials_.size()) return true;
  log::error(std::string(what) + ": " + object().name().str() + " has no material " +
             std::to_string(index) + " (it has " + std::to_string(materials_.size()) + ")");
  return false;
}

Color Renderer::color(int index) const {
  if (index == 0) {
    // The cast is needed because ownColor() hands out a writable pointer for setColor(); here it
    // is only read.
    if (Color* own = const_cast<Renderer*>(this)->ownColor()) return *own;
  }
  if (!checkIndex(index, "color")) return colors::white;
  return materials_[static_cast<std::size_t>(index)].colour;
}

void Renderer::setColor(int index, const Color& color) {
  if (index == 0) {
    if (Color* own = ownColor()) {
      *own = color;
      return;
    }
  }
  if (checkIndex(index, "setColor")) materials_[static_cast<std::size_t>(index)].colour = color;
}

void Renderer::setTextureOffset(int index, std::string_view, Vec2 offset) {
  if (checkIndex(index, "setTextureOffset")) {
    materials_[static_cast<std::size_t>(index)].textureOffset = offset;
  }
}

Bounds Renderer::bounds() const {
  // Worked out from the transform as it is now, not from the box cached by the visibility pass, so
  // it also holds between passes and for a renderer that is not registered.
  render::Aabb box;
  const Mat4& matrix = transform().localToWorld();
  if (!computeBounds(matrix, box)) return Bounds{Vec3(matrix[3]), Vec3(0.0f)};
  return Bounds::fromMinMax(box.min, box.max);
}

void Renderer::onLive() {
  // Without a system the renderer stays unregistered, and a system created later does not pick it
  // up until this hook runs again.
  if (RenderSystem::hasCurrent()) RenderSystem::current().add(*this);
}

void Renderer::onDormant() {
  if (RenderSystem::hasCurrent()) RenderSystem::current().remove(*this);
}

}  // namespace kv
