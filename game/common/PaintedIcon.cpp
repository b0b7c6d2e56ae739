/*
 * Paints flat shapes into a small square texture by testing a grid of sample points in each pixel.
 * A sample takes the colour of the topmost shape that covers it, and the average of the samples
 * gives the pixel its colour and its alpha, which smooths the edges.
 */
#include "game/common/PaintedIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Texture.h"

namespace game {
namespace {

constexpr int kSize = 128;
constexpr int kSamples = 4;  // per axis and pixel: smooth edges

}  // namespace

bool IconShape::covers(kv::Vec2 p) const {
  // A positive radius makes the shape a disc, and its points are then ignored.
  if (radius > 0.0f) return glm::length(p - centre) <= radius;
  bool inside = false;  // even-odd rule
  // j trails i by one and starts at the last point, which closes the outline. Without points the
  // loop body never runs.
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const kv::Vec2 a = points[i];
    const kv::Vec2 b = points[j];
    // The first test passes when the edge's ends lie on different sides of p's height, so the
    // division never meets a horizontal edge.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

IconShape iconPolygon(std::initializer_list<kv::Vec2> points, kv::Color colour) {
  return {points, {}, 0.0f, colour};
}

IconShape iconDisc(kv::Vec2 centre, float radius, kv::Color colour) {
  return {{}, centre, radius, colour};
}

std::shared_ptr<kv::render::Texture> paintIcon(const char* name,
                                               const std::vector<IconShape>& shapes) {
  auto texture =
      std::make_shared<kv::render::Texture>(kSize, kSize, name, kv::render::TextureWrap::Clamp);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      kv::Color sum{0.0f};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const kv::Vec2 p{
              (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kSize,
              (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / kSize};
          for (auto shape = shapes.rbegin(); shape != shapes.rend(); ++shape) {
            if (!shape->covers(p)) continue;
            // Weighting by alpha keeps uncovered samples from darkening the edge colour. The break
            // lets the topmost shape hide those below it, even where it is translucent.
            sum += kv::Color(glm::vec3(shape->colour) * shape->colour.a, shape->colour.a);
            break;
          }
        }
      }
      sum /= static_cast<float>(kSamples * kSamples);
      // Undoes the weighting. With 8 of 16 samples in opaque red the average is (0.5, 0, 0, 0.5),
      // which gives full red with alpha 0.5, stored as 128.
      const kv::Vec3 straight = sum.a > 0.0f ? kv::Vec3(sum) / sum.a : kv::Vec3(0.0f);
      const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      };
      texture->setPixel(x, y, byte(straight.r), byte(straight.g), byte(straight.b), byte(sum.a));
    }
  }
  return texture;
}

}  // namespace game
