#pragma once

#include <string>
#include <string_view>

#include "engine/render/Renderer.h"
#include "engine/render/TextEnumNames.h"
#include "engine/render/TextLayout.h"

namespace kv {

// Text in the world, in its object's xy plane reading along +x (towards an unrotated camera),
// placed around the object by `anchor` with its lines lined up by `alignment`. One line is
// characterSize x fontSize / 10 world units high (fontSize 0 counts as 13). Its colour is its
// own (index 0 of color / setColor); it is visible, and tells its object so, like any renderer.
//
// The text is the data field "text", read with text() and written with setText().
class TextMesh : public Renderer {
  KV_COMPONENT(TextMesh)
 public:
  Color color = colors::white;
  float characterSize = 1.0f;
  int fontSize = 13;
  render::TextAnchor anchor = render::TextAnchor::UpperLeft;
  render::TextAlignment alignment = render::TextAlignment::Left;

  static void describe(FieldList& fields);

  // Reuses the string's room: no allocation while the text fits the longest one so far.
  void setText(std::string_view value) { text_.assign(value); }
  const std::string& text() const { return text_; }

  float lineHeight() const;

 protected:
  bool computeBounds(const Mat4& model, render::Aabb& out) const override;
  void draw(FrameBuilder& builder) override;
  Color* ownColor() override { return &color; }

 private:
  std::string text_;
};

}  // namespace kv
