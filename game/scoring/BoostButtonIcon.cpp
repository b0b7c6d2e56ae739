/*
 * Builds the boost button's picture, streaks trailing two arrow heads, and adds it to the sprite
 * library unless one of that name is there. A table holds the parts, and boostIcon() turns each
 * into three shapes through Part::shape(): a dropped shadow, a widened outline and the coloured
 * fill. Sizes are fractions of the picture, with y growing upwards.
 */
#include "game/scoring/BoostButtonIcon.h"

#include <vector>

#include "engine/core/Name.h"
#include "engine/math/Math.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/common/PaintedIcon.h"

namespace game {
namespace {

const kv::Name kIconName{"IconBoost"};
const kv::Color kFill{1.0f, 1.0f, 1.0f, 1.0f};
const kv::Color kStreak{0.72f, 0.95f, 1.0f, 1.0f};
const kv::Color kOutline{0.04f, 0.07f, 0.19f, 1.0f};  // the texts' navy outline
const kv::Color kShadow{0.0f, 0.0f, 0.0f, 0.53f};
constexpr float kOutlineWidth = 0.035f;
constexpr float kShadowDrop = 0.035f;

// One part of the picture, drawn at `grow` beyond its own edge and `drop` below its place.
struct Part {
  enum class Kind { Chevron, Bar } kind;
  float left;
  float centreY;
  float halfHeight;
  float thickness;  // of a chevron's arms; a bar's length

  IconShape shape(float grow, float drop, kv::Color colour) const {
    const float y = centreY - drop;
    const float x = left - grow;
    const float h = halfHeight + grow;
    if (kind == Kind::Bar) {
      // Worked out from `left`, as x has already moved: a bar at 0.07, 0.17 long and grown by
      // 0.035, runs from 0.035 to 0.275.
      const float right = left + thickness + grow;
      return iconPolygon({{x, y - h}, {right, y - h}, {right, y + h}, {x, y + h}}, colour);
    }
    // An arrow head pointing right, its arms `thickness` wide across.
    constexpr float kReach = 0.22f;
    // One `grow` makes up for x having moved left, the other widens the arm on its right.
    const float t = thickness + 2.0f * grow;
    return iconPolygon({{x, y + h},
                        {x + t, y + h},
                        {x + t + kReach + grow, y},
                        {x + t, y - h},
                        {x, y - h},
                        {x + kReach + grow, y}},
                       colour);
  }
};

// The three bars all end at 0.24, just short of the first chevron at 0.28.
constexpr Part kParts[] = {
    {Part::Kind::Bar, 0.07f, 0.63f, 0.035f, 0.17f},
    {Part::Kind::Bar, 0.03f, 0.50f, 0.035f, 0.21f},
    {Part::Kind::Bar, 0.07f, 0.37f, 0.035f, 0.17f},
    {Part::Kind::Chevron, 0.28f, 0.50f, 0.25f, 0.15f},
    {Part::Kind::Chevron, 0.52f, 0.50f, 0.25f, 0.15f},
};

std::vector<IconShape> boostIcon() {
  std::vector<IconShape> shapes;
  // A full pass over the parts for each layer keeps one part's shadow or outline from covering its
  // neighbour's fill.
  for (const Part& part : kParts) shapes.push_back(part.shape(kOutlineWidth, kShadowDrop, kShadow));
  for (const Part& part : kParts) shapes.push_back(part.shape(kOutlineWidth, 0.0f, kOutline));
  for (const Part& part : kParts) {
    shapes.push_back(part.shape(0.0f, 0.0f, part.kind == Part::Kind::Bar ? kStreak : kFill));
  }
  return shapes;
}

}  // namespace

void addBoostButtonIcon(kv::SpriteLibrary& library) {
  if (library.find(kIconName)) return;
  library.add(kIconName, paintIcon("IconBoost", boostIcon()));
}

}  // namespace game
