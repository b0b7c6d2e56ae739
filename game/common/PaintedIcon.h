#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace kv::render {
class Texture;
}

namespace game {

// The game's painted interface pictures (store tabs, the boost button): a few flat shapes in
// the unit square (y up), each a polygon or a disc, painted with smooth edges into a small
// texture once, so they stay crisp at any interface scale without image files.
struct IconShape {
  std::vector<kv::Vec2> points;
  kv::Vec2 centre{0.0f};
  float radius = 0.0f;
  kv::Color colour;

  bool covers(kv::Vec2 p) const;
};

IconShape iconPolygon(std::initializer_list<kv::Vec2> points, kv::Color colour);
IconShape iconDisc(kv::Vec2 centre, float radius, kv::Color colour);

// Later shapes are painted over earlier ones.
std::shared_ptr<kv::render::Texture> paintIcon(const char* name,
                                               const std::vector<IconShape>& shapes);

}  // namespace game
