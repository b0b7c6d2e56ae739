/*
 * Collects what one frame draws into flat arrays. Items refer to their materials, particles,
 * points and characters by first index and count, not by pointer, so the shared arrays may
 * reallocate as they grow. Each add method must therefore take the index before it appends.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>

namespace kv::render {

// Empties the lists but leaves light and frameBudgetMs as they were.
void RenderFrame::clear() {
  cameras.clear();
  draws.clear();
  materials.clear();
  particleSystems.clear();
  particles.clear();
  texts.clear();
  sprites.clear();
  lines.clear();
  points.clear();
  ui.clear();
  characters.clear();
}

void RenderFrame::addMesh(const Mesh& mesh, std::span<const Material* const> materialsPerSubmesh,
                          const glm::mat4& model, uint32_t layer) {
  // With 5 materials already held, a mesh bringing 2 gets first = 5 and owns entries 5 and 6.
  const auto first = static_cast<uint32_t>(materials.size());
  materials.insert(materials.end(), materialsPerSubmesh.begin(), materialsPerSubmesh.end());
  draws.push_back({&mesh, first, static_cast<uint32_t>(materialsPerSubmesh.size()), model, layer});
}

void RenderFrame::addParticles(const Material& material, std::span<const Particle> live,
                               uint32_t layer) {
  if (live.empty()) return;
  const auto first = static_cast<uint32_t>(particles.size());
  particles.insert(particles.end(), live.begin(), live.end());
  particleSystems.push_back({&material, first, static_cast<uint32_t>(live.size()), layer});
}

void RenderFrame::addText(std::string_view text, const TextStyle& style, const glm::mat4& model,
                          uint32_t layer) {
  const auto first = static_cast<uint32_t>(characters.size());
  characters.append(text);
  texts.push_back({first, static_cast<uint32_t>(text.size()), style, model, layer});
}

void RenderFrame::addLine(std::span<const glm::vec3> linePoints, float width,
                          const glm::vec4& colour, bool loop, uint32_t layer) {
  // A line needs two points; fewer add neither points nor an item.
  if (linePoints.size() < 2) return;
  const auto first = static_cast<uint32_t>(points.size());
  points.insert(points.end(), linePoints.begin(), linePoints.end());
  lines.push_back({first, static_cast<uint32_t>(linePoints.size()), width, colour, loop, layer});
}

void RenderFrame::addUiRect(const UiItem& rect) {
  ui.push_back(rect);
  // Set on the stored copy, so the caller's item may carry any kind.
  ui.back().kind = UiItem::Kind::Rect;
}

void RenderFrame::addUiText(std::string_view text, const glm::vec4& rect, const TextStyle& style,
                            int sortingOrder) {
  UiItem item;
  item.kind = UiItem::Kind::Text;
  item.sortingOrder = sortingOrder;
  item.rect = rect;
  item.colour = style.colour;
  // Taken before the append below, so it is where this text will start.
  item.firstChar = static_cast<uint32_t>(characters.size());
  item.charCount = static_cast<uint32_t>(text.size());
  item.text = style;
  characters.append(text);
  if (style.allCaps) {
    // ASCII letters only: the bytes of other UTF-8 characters are left as they are.
    const auto begin = characters.begin() + item.firstChar;
    // This text is the last in the buffer, so running to the end changes no other. Each byte is
    // replaced by one byte, which keeps charCount right.
    std::transform(begin, characters.end(), begin, [](char c) {
      return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
  }
  ui.push_back(item);
}

}  // namespace kv::render
