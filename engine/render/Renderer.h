#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/Aabb.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFieldCodecs.h"

namespace kv {

class FrameBuilder;

// Base of everything that draws: a list of materials of its own, its world bounds, and whether
// any enabled camera saw it in the last visibility pass. A renderer takes part while it is live
// (enabled, on an active object); the RenderSystem then tests it against every camera once a
// frame and tells the object's behaviours when that changes (onBecameVisible /
// onBecameInvisible), with every backend, the null one included.
//
// A renderer starts out not visible, without an event. One that goes dormant while visible has
// become invisible: its object's behaviours hear so at the next visibility pass (if they are
// still live then), and it starts out not visible again when it comes back.
class Renderer : public Component {
  KV_COMPONENT(Renderer)
 public:
  Renderer() = default;
  // The copy gets the materials (its own instances), not the original's place in the system.
  Renderer(const Renderer& other) : Component(other), materials_(other.materials_) {}
  ~Renderer() override;

  static void describe(FieldList& fields);

  // This renderer's own materials: changing one changes this renderer only. Equal materials
  // of different renderers still batch together (the RenderSystem shares equal values).
  render::MaterialList& materials() { return materials_; }
  const render::MaterialList& materials() const { return materials_; }
  void setMaterials(const render::MaterialList& materials) { materials_ = materials; }
  // Material 0; a renderer without materials gets a default one.
  render::Material& material();

  // The colour a renderer shows for material `index` (sprites, lines and texts have one colour
  // of their own, index 0). An index past the materials is logged and ignored.
  Color color(int index) const;
  void setColor(int index, const Color& color);
  // A material has one texture; `textureName` is accepted for the data's sake and not used.
  void setTextureOffset(int index, std::string_view textureName, Vec2 offset);

  // Where the renderer is in the world now; empty (zero extents at the object's position) when
  // it has nothing to draw.
  Bounds bounds() const;
  bool isVisible() const { return visible_; }

 protected:
  // The world box of what this renderer draws under `model` (its object's matrix); false when
  // it draws nothing.
  virtual bool computeBounds(const Mat4& model, render::Aabb& out) const = 0;
  // Adds this frame's items; called only for renderers some camera sees.
  virtual void draw(FrameBuilder& builder) = 0;
  // Renderers whose colour is a field of their own (sprites, lines, texts) map index 0 to it.
  virtual Color* ownColor() { return nullptr; }

  // This frame's world matrix of the object (cached in the visibility pass).
  const Mat4& model() const { return model_; }
  bool checkIndex(int index, std::string_view what) const;

 private:
  friend class RenderSystem;
  friend class FrameBuilder;

  void onLive() override;
  void onDormant() override;

  render::MaterialList materials_{render::Material{}};
  Mat4 model_{1.0f};
  render::Aabb worldBounds_;
  bool hasBounds_ = false;
  bool visible_ = false;
  int systemIndex_ = -1;
  // The shared instances this renderer's materials were last matched with, by index.
  FramePoolVector<std::uint32_t> sharedSlots_;
};

}  // namespace kv
