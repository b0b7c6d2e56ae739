#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Name.h"
#include "engine/math/Math.h"
#include "engine/tween/Tweens.h"

namespace kv {

namespace render {
class Texture;
}
class SpriteLibrary;

// Simple draws the whole rectangle; Filled draws the part given by fillMethod and fillAmount
// (gauges, timers).
enum class ImageType { Simple, Filled };
// Horizontal and vertical cut the rectangle along that axis from the fillOrigin side (0 left
// or bottom, 1 right or top); Radial sweeps about the centre from the side fillOrigin names
// (0 bottom, 1 right, 2 top, 3 left), clockwise unless fillClockwise is false.
enum class FillMethod { Horizontal, Vertical, Radial };

template <>
struct EnumNames<ImageType> {
  static constexpr std::array<std::string_view, 2> names{"Simple", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial"};
};

// A coloured rectangle of the interface, plain or showing a sprite: a texture named in the
// sprite library ("white", "softDot", "star", or one the game added). A raycast target
// catches presses: the topmost one under a finger decides which button, if any, gets it.
// A button or toggle on the same object tints the colour with its state colour.
class Image final : public Component {
  KV_COMPONENT(Image)
 public:
  Color color = colors::white;
  Name sprite;  // empty: no texture
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool raycastTarget = true;
  // Above 0, a Simple image is drawn in nine slices: corners sliceBorder units wide taken from
  // the sprite's four quarters, the rest stretched, so a "disc" sprite makes a rounded panel
  // or pill of any size.
  float sliceBorder = 0.0f;

  static void describe(FieldList& fields) {
    fields.KV_FIELD(color)
        .KV_FIELD(sprite)
        .KV_FIELD(type)
        .KV_FIELD(fillMethod)
        .KV_FIELD(fillAmount)
        .KV_FIELD(fillOrigin)
        .KV_FIELD(fillClockwise)
        .KV_FIELD(raycastTarget)
        .KV_FIELD(sliceBorder);
  }

  // For colour and fade tweens of an image (index unused).
  static ColorAccess colorAccess();

  // The sprite's texture from `library`; null for none or an unknown name (reported once).
  const render::Texture* spriteTexture(const SpriteLibrary& library) const;

 private:
  // The last lookup, redone when the sprite or the library changes.
  mutable const render::Texture* texture_ = nullptr;
  mutable Name resolvedSprite_;
  mutable unsigned resolvedRevision_ = 0;
};

}  // namespace kv
