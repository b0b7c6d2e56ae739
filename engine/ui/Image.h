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
// (gauges, timers); Sliced keeps the sprite's corners at `border` units and stretches the rest
// (rounded buttons and panels of any size), the sprite cut into quarters at its middle.
enum class ImageType { Simple, Filled, Sliced };
// Horizontal and vertical cut the rectangle along that axis from the fillOrigin side (0 left
// or bottom, 1 right or top); Radial sweeps about the centre from the side fillOrigin names
// (0 bottom, 1 right, 2 top, 3 left), clockwise unless fillClockwise is false.
enum class FillMethod { Horizontal, Vertical, Radial };

template <>
struct EnumNames<ImageType> {
  static constexpr std::array<std::string_view, 3> names{"Simple", "Filled", "Sliced"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial"};
};

// A coloured rectangle of the interface, plain or showing a sprite: a texture named in the
// sprite library (the generated ones it lists, or one the game added). A raycast target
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
  float border = 16.0f;  // Sliced: the corners' size in canvas units
  bool raycastTarget = true;

  // In data the type is "imageType": "type" names the component itself.
  static void describe(FieldList& fields) {
    fields.KV_FIELD(color)
        .KV_FIELD(sprite)
        .add<&Image::type>("imageType")
        .KV_FIELD(fillMethod)
        .KV_FIELD(fillAmount)
        .KV_FIELD(fillOrigin)
        .KV_FIELD(fillClockwise)
        .KV_FIELD(border)
        .KV_FIELD(raycastTarget);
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
