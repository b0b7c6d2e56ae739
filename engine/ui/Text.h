#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"
#include "engine/render/TextEnumNames.h"
#include "engine/render/TextLayout.h"
#include "engine/tween/Tweens.h"

namespace kv {

template <>
struct EnumNames<render::FontWeight> {
  static constexpr std::array<std::string_view, 2> names{"Normal", "Bold"};
};

// A text of the interface, placed in its rectangle by `anchor` (which corner, edge or the
// centre the block keeps to) with its lines lined up by `alignment`. fontSize is the height
// of one line in canvas units.
//
// For text over a busy picture: an outline of outlineWidth units in outlineColor around every
// glyph, and a shadow, a copy in shadowColor moved by shadowOffset (y up, so a shadow below
// has a negative y). Either is off while its colour is fully transparent. With shrinkToFit a
// line wider than the rectangle is drawn smaller so that it stays inside. With allCaps its
// letters are drawn as capitals while text() keeps the case it was given, so a label the game
// sets ("Continue", "Login") matches the capitals of the buttons around it.
class Text final : public Component {
  KV_COMPONENT(Text)
 public:
  Color color = colors::white;
  int fontSize = 24;
  render::TextAnchor anchor = render::TextAnchor::MiddleCenter;
  render::TextAlignment alignment = render::TextAlignment::Center;
  render::FontWeight fontStyle = render::FontWeight::Regular;
  Color outlineColor{0.0f};
  float outlineWidth = 0.0f;
  Color shadowColor{0.0f};
  Vec2 shadowOffset{0.0f, -2.0f};
  bool shrinkToFit = false;
  bool allCaps = false;

  static void describe(FieldList& fields) {
    fields.add<&Self::text_>("text")
        .KV_FIELD(color)
        .KV_FIELD(fontSize)
        .KV_FIELD(anchor)
        .KV_FIELD(alignment)
        .KV_FIELD(fontStyle)
        .KV_FIELD(outlineColor)
        .KV_FIELD(outlineWidth)
        .KV_FIELD(shadowColor)
        .KV_FIELD(shadowOffset)
        .KV_FIELD(shrinkToFit)
        .KV_FIELD(allCaps);
  }

  const std::string& text() const { return text_; }
  // Reuses the string's storage: no allocation once it has held a text this long, so
  // counters can be rewritten every frame.
  void setText(std::string_view text) { text_.assign(text); }

  // For colour and fade tweens of a text (index unused).
  static ColorAccess colorAccess();

 private:
  std::string text_;
};

}  // namespace kv
