#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace kv::render {

struct DirectionalLight {
  glm::vec3 direction{0.35f, -0.8f, 0.5f};  // the way the light travels
  glm::vec3 colour{1.0f, 0.97f, 0.92f};
  glm::vec3 ambient{0.38f, 0.4f, 0.46f};
};

// A mesh drawn with one material per submesh (materials[firstMaterial + i] for submesh i; a
// submesh without a material is skipped).
struct DrawItem {
  const Mesh* mesh = nullptr;
  uint32_t firstMaterial = 0;
  uint32_t materialCount = 0;
  glm::mat4 model{1.0f};
  uint32_t layer = 0;
};

struct Particle {
  glm::vec3 position{0.0f};
  float size = 1.0f;  // edge length of the camera-facing quad, world units
  glm::vec4 colour{1.0f};
  float rotation = 0.0f;  // degrees, about the view direction
};

// One particle system's live particles: particles[firstParticle .. + count), tinted by the
// material's colour and texture.
struct ParticleSystemItem {
  const Material* material = nullptr;
  uint32_t firstParticle = 0;
  uint32_t count = 0;
  uint32_t layer = 0;
};

struct TextStyle {
  glm::vec4 colour{1.0f};
  float size = 1.0f;  // line height (world units for 3D text, pixels for interface text)
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  // Interface text only (pixels): a rim around each glyph, a copy drawn offset behind it, the
  // weight, whether a line wider than its rect is drawn smaller so that it fits, and whether its
  // letters are drawn as capitals (the frame holds them so; the text they came from keeps its
  // own case).
  FontWeight weight = FontWeight::Regular;
  glm::vec4 outlineColour{0.0f};
  float outlineWidth = 0.0f;
  glm::vec4 shadowColour{0.0f};
  glm::vec2 shadowOffset{0.0f};
  bool shrinkToFit = false;
  bool allCaps = false;
};

// 3D text: characters[firstChar .. + charCount) laid out in the model's xy plane, reading
// along +x with y up.
struct TextItem {
  uint32_t firstChar = 0;
  uint32_t charCount = 0;
  TextStyle style;
  glm::mat4 model{1.0f};
  uint32_t layer = 0;
};

// A textured quad in the model's xy plane, facing -z.
struct SpriteItem {
  const Texture* texture = nullptr;  // none: plain colour
  glm::vec4 colour{1.0f};
  glm::vec2 size{1.0f};
  glm::vec2 pivot{0.5f};                     // fraction of the size at the model's origin
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u, v, width, height
  BlendMode blend = BlendMode::Alpha;
  glm::mat4 model{1.0f};
  uint32_t layer = 0;
};

// A polyline through points[firstPoint .. + pointCount), drawn as a ribbon `width` wide that
// faces the camera.
struct LineItem {
  uint32_t firstPoint = 0;
  uint32_t pointCount = 0;
  float width = 0.1f;
  glm::vec4 colour{1.0f};
  bool loop = false;
  uint32_t layer = 0;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

// Interface element in drawable pixels, origin at the bottom-left corner, y up; drawn after all
// cameras, in increasing sorting order (ties keep the order they were added in).
struct UiItem {
  enum class Kind { Rect, Text };
  Kind kind = Kind::Rect;
  int sortingOrder = 0;
  glm::vec4 rect{0.0f};  // x, y, width, height
  glm::vec4 colour{1.0f};
  // Rect only.
  const Texture* texture = nullptr;
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;
  // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top,
  // 3 left, the side the sweep starts from.
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial only
  // Nine-slice (rect only, unfilled): the corners keep `sliceBorder` pixels on screen and show
  // the texture's outer `sliceUv` on each side; the edges and the middle stretch.
  float sliceBorder = 0.0f;
  float sliceUv = 0.0f;
  // Text only: the string, placed in `rect` by the anchor, lines aligned by the alignment.
  uint32_t firstChar = 0;
  uint32_t charCount = 0;
  TextStyle text;  // its colour is `colour`, its size the font size in pixels
};

// Everything to draw in one frame. The component layer clears it and refills it every frame;
// the vectors keep their capacity, so steady play allocates nothing here. Meshes, materials and
// textures are referenced, not copied: they must outlive the submit of this frame.
class RenderFrame {
 public:
  void clear();

  void addCamera(const CameraView& camera) { cameras.push_back(camera); }
  void addMesh(const Mesh& mesh, std::span<const Material* const> materialsPerSubmesh,
               const glm::mat4& model, uint32_t layer = 0);
  void addParticles(const Material& material, std::span<const Particle> live, uint32_t layer = 0);
  void addText(std::string_view text, const TextStyle& style, const glm::mat4& model,
               uint32_t layer = 0);
  void addSprite(const SpriteItem& sprite) { sprites.push_back(sprite); }
  void addLine(std::span<const glm::vec3> linePoints, float width, const glm::vec4& colour,
               bool loop = false, uint32_t layer = 0);
  void addUiRect(const UiItem& rect);
  void addUiText(std::string_view text, const glm::vec4& rect, const TextStyle& style,
                 int sortingOrder);

  std::string_view chars(uint32_t first, uint32_t count) const {
    return std::string_view(characters).substr(first, count);
  }

  std::vector<CameraView> cameras;
  DirectionalLight light;
  // What one frame may take, from the game's target frame rate; 0: no target.
  float frameBudgetMs = 0.0f;
  std::vector<DrawItem> draws;
  std::vector<const Material*> materials;
  std::vector<ParticleSystemItem> particleSystems;
  std::vector<Particle> particles;
  std::vector<TextItem> texts;
  std::vector<SpriteItem> sprites;
  std::vector<LineItem> lines;
  std::vector<glm::vec3> points;
  std::vector<UiItem> ui;
  std::string characters;  // text of every 3D and interface text, back to back
};

}  // namespace kv::render
