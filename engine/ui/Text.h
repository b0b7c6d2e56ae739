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

// A text of the interface, placed in its rectangle by `anchor` (which corner, edge or the
// centre the block keeps to) with its lines lined up by `alignment`. fontSize is the height
// of one line in canvas units.
class Text final : public Component {
  KV_COMPONENT(Text)
 public:
  Color color = colors::white;
  int fontSize = 24;
  render::TextAnchor anchor = render::TextAnchor::MiddleCenter;
  render::TextAlignment alignment = render::TextAlignment::Center;

  static void describe(FieldList& fields) {
    fields.add<&Self::text_>("text").KV_FIELD(color).KV_FIELD(fontSize).KV_FIELD(anchor).KV_FIELD(
        alignment);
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
