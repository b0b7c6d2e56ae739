/*
 * Turns a renderer's materials into lists of pointers from the material table, keeping each
 * material's slot in the renderer itself. Slots are fitted to the materials before either list is
 * built. Both lists live in pointers_, so a returned span holds only until the next call.
 */
#include "engine/render/FrameBuilder.h"

#include "engine/render/Renderer.h"

namespace kv {

void FrameBuilder::fitSlots(Renderer& renderer) {
  auto& slots = renderer.sharedSlots_;
  // Surplus slots are released before they are dropped, while their numbers are still known.
  while (slots.size() > renderer.materials_.size()) {
    table_.release(slots.back());
    slots.pop_back();
  }
  slots.resize(renderer.materials_.size(), MaterialTable::kNoSlot);
}

std::span<const render::Material* const> FrameBuilder::sharedMaterials(Renderer& renderer) {
  fitSlots(renderer);
  pointers_.clear();
  for (std::size_t i = 0; i < renderer.materials_.size(); ++i) {
    pointers_.push_back(table_.share(renderer.materials_[i], renderer.sharedSlots_[i]));
  }
  return pointers_;
}

std::span<const render::Material* const> FrameBuilder::sharedMaterialFor(Renderer& renderer,
                                                                         std::size_t submesh,
                                                                         std::size_t material) {
  fitSlots(renderer);
  // Submesh 2 gives null, null, material; a material index out of range leaves all three null.
  pointers_.assign(submesh + 1, nullptr);
  if (material < renderer.materials_.size()) {
    pointers_[submesh] =
        table_.share(renderer.materials_[material], renderer.sharedSlots_[material]);
  }
  return pointers_;
}

void FrameBuilder::release(Renderer& renderer) {
  for (std::uint32_t& slot : renderer.sharedSlots_) table_.release(slot);
  // Emptied so that the next fitSlots starts from kNoSlot, not from released slots.
  renderer.sharedSlots_.clear();
}

}  // namespace kv
