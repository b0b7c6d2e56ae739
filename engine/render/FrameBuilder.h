#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/MaterialTable.h"
#include "engine/render/RenderFrame.h"

namespace kv {

class Renderer;

// What renderers fill a frame with, plus the scratch space they need to do it without
// allocating: the frame itself, shared instances of their materials, and reusable buffers.
class FrameBuilder {
 public:
  render::RenderFrame& frame() { return frame_; }
  const render::Font* font() const { return font_; }
  void setFont(const render::Font* font) { font_ = font; }

  // The shared instances of `renderer`'s materials, in order (for RenderFrame::addMesh).
  std::span<const render::Material* const> sharedMaterials(Renderer& renderer);
  // A list that draws only `submesh`, with the shared instance of material `material`.
  std::span<const render::Material* const> sharedMaterialFor(Renderer& renderer,
                                                             std::size_t submesh,
                                                             std::size_t material);
  // Lets go of everything `renderer` holds in the table (it went dormant).
  void release(Renderer& renderer);

  std::vector<render::Particle>& particleScratch() { return particles_; }
  std::vector<glm::vec3>& pointScratch() { return points_; }

  const MaterialTable& materialTable() const { return table_; }

 private:
  void fitSlots(Renderer& renderer);

  render::RenderFrame frame_;
  const render::Font* font_ = nullptr;
  MaterialTable table_;
  std::vector<const render::Material*> pointers_;
  std::vector<render::Particle> particles_;
  std::vector<glm::vec3> points_;
};

}  // namespace kv
