#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

namespace kv {

// The rectangle of an interface element inside its parent's rectangle. The anchors are
// fractions of the parent's rectangle: equal anchors pin the element to one point of it (and
// sizeDelta is its size), spread anchors stretch it with the parent (and sizeDelta is what
// it has more than the anchored area). anchoredPosition puts the element's pivot relative to
// the anchors' point at the pivot's fractions. Units are the canvas's reference pixels.
//
// The object's own transform still counts: its local position moves the element and its
// local scale scales it and its children about the pivot. An object under a canvas without
// a rect transform fills its parent's rectangle.
class RectTransform final : public Component {
  KV_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};

  static void describe(FieldList& fields) {
    fields.KV_FIELD(anchorMin)
        .KV_FIELD(anchorMax)
        .KV_FIELD(pivot)
        .KV_FIELD(anchoredPosition)
        .KV_FIELD(sizeDelta);
  }

  // x, y, width, height in pixels of the current screen, origin bottom-left.
  Vec4 screenRect() const;
  // Width and height in units, whatever the anchors.
  Vec2 size() const;
  // Changes sizeDelta so that the element gets this size under its current parent.
  void setSize(Vec2 size);
};

}  // namespace kv
