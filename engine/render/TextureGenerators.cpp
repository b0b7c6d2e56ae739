/*
 * Computes pictures pixel by pixel into new textures. Apart from white(), each generator walks its
 * texture and passes float colours to put(), which turns them into bytes. Hard-edged shapes are
 * signed distances, negative inside, that coverage() turns into alpha with an edge one pixel wide.
 * Nothing is kept between calls and star placement comes from a fixed hash, so equal arguments
 * give equal pixels.
 */
#include "engine/render/TextureGenerators.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace kv::render::textures {
namespace {

uint8_t toByte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void put(Texture& t, int x, int y, const glm::vec4& c) {
  t.setPixel(x, y, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
}

// Distance of a pixel centre from the texture centre, in units of the radius.
float radial(int x, int y, int size) {
  // The circle touching the sides is at 1, so corners go beyond it, up to about 1.41. With size
  // 64, column 0 has its centre at (0.5 - 32) / 32 = -0.98.
  const float half = static_cast<float>(size) * 0.5f;
  const float dx = (static_cast<float>(x) + 0.5f - half) / half;
  const float dy = (static_cast<float>(y) + 0.5f - half) / half;
  return std::sqrt(dx * dx + dy * dy);
}

// A well-mixed 32-bit hash (the finaliser of MurmurHash3): fixed placements without drawing on
// the game's random numbers.
uint32_t mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

// Signed distance in pixels from a pixel centre to the edge of a square of `size` pixels with
// corners rounded by `radius` (negative inside).
float roundedDistance(int x, int y, int size, float radius) {
  // Symmetry folds the square into one quadrant. With size 16 and radius 4, inner is 4: pixel (0,
  // 0) has px = py = 7.5, so its distance is sqrt(3.5² + 3.5²) - 4 = 0.95, outside. Pixel (0, 8)
  // gives 3.5 - 4 = -0.5, just inside the straight side.
  const float half = static_cast<float>(size) * 0.5f;
  const float px = std::abs(static_cast<float>(x) + 0.5f - half);
  const float py = std::abs(static_cast<float>(y) + 0.5f - half);
  const float inner = half - radius;
  const float qx = std::max(px - inner, 0.0f);
  const float qy = std::max(py - inner, 0.0f);
  return std::sqrt(qx * qx + qy * qy) + std::min(std::max(px - inner, py - inner), 0.0f) - radius;
}

// Coverage of a pixel by a shape whose edge is `distance` pixels away (negative inside).
float coverage(float distance) {
  // Expects pixels, not texture units: an edge through the pixel centre gives 0.5, and half a
  // pixel either way gives 0 or 1.
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Uses the low 16 bits; both 0 and 1 can come out.
float unit(uint32_t h) {
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Signed distances in texture units (0 to 1 across, y up as rows go) for the gesture pictures.
float capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
  // Projects p onto the segment and clamps to its ends, which rounds them. The points a and b must
  // differ, or the division is 0 / 0.
  const glm::vec2 ab = b - a;
  const float along = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * along)) - radius;
}

// `half` includes the rounding, so radius must not exceed its smaller side. The min term covers
// points deep inside, where both parts of q are negative.
float roundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
  const glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(radius));
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Paints a shape given by its distance in texture units: white inside a dark outline, with
// `lines` (also a distance) drawn dark across it.
template <class Shape, class Lines>
std::shared_ptr<Texture> outlined(int size, const char* name, Shape shape, Lines lines) {
  auto t = std::make_shared<Texture>(size, size, name, TextureWrap::Clamp);
  const float pixel = 1.0f / static_cast<float>(size);
  const float outline = 0.045f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const glm::vec2 p{(static_cast<float>(x) + 0.5f) * pixel,
                        (static_cast<float>(y) + 0.5f) * pixel};
      const float d = shape(p);
      // Adding the outline width shrinks the shape, so the rim between both edges stays dark.
      // Dividing by -pixel flips the sign for `lines`, making its inside dark. Dividing by pixel
      // converts to the pixels coverage() expects: at size 64 the outline is 0.045 * 64 = 2.9
      // pixels wide.
      const float inner = std::min(coverage((d + outline) / pixel), coverage(lines(p) / -pixel));
      const float light = 0.12f + 0.88f * inner;
      put(*t, x, y, {light, light, light, coverage(d / pixel)});
    }
  }
  return t;
}

// Taking the smallest distance joins the parts into one silhouette, so the outline runs round the
// whole hand and not round each finger.
float handShape(glm::vec2 p) {
  float d = capsule(p, {0.42f, 0.45f}, {0.42f, 0.86f}, 0.1f);  // the pointing finger
  d = std::min(d, capsule(p, {0.6f, 0.42f}, {0.6f, 0.54f}, 0.095f));
  d = std::min(d, capsule(p, {0.76f, 0.4f}, {0.76f, 0.5f}, 0.085f));
  d = std::min(d, capsule(p, {0.88f, 0.36f}, {0.88f, 0.43f}, 0.07f));
  d = std::min(d, roundedBox(p, {0.62f, 0.25f}, {0.28f, 0.2f}, 0.15f));  // palm
  d = std::min(d, capsule(p, {0.4f, 0.22f}, {0.17f, 0.42f}, 0.09f));     // thumb
  return d;
}

float mouseShape(glm::vec2 p) {
  return roundedBox(p, {0.5f, 0.47f}, {0.27f, 0.42f}, 0.25f);
}

// The left button: the body's top-left, above the split.
constexpr float kButtonSplitY = 0.58f;
// The largest distance wins, which intersects the body with the half-planes x < 0.5 and y >
// kButtonSplitY.
float mouseButtonShape(glm::vec2 p) {
  const float left = p.x - 0.5f;
  const float above = kButtonSplitY - p.y;
  return std::max(mouseShape(p), std::max(left, above));
}

}  // namespace

// Writes no pixel, since a new Texture is already filled with 255.
std::shared_ptr<Texture> white() {
  return std::make_shared<Texture>(1, 1, "white", TextureWrap::Repeat, TextureFilter::Nearest);
}

std::shared_ptr<Texture> grid(int size, int cells, int lineWidth, const glm::vec4& fill,
                              const glm::vec4& line) {
  auto t = std::make_shared<Texture>(size, size, "grid");
  // Whole pixels per cell, so only a `cells` that divides `size` fills it evenly: 64 with 5 cells
  // gives 12-pixel cells and 4 pixels left over. The outer max keeps the % below from dividing by
  // zero.
  const int cell = std::max(size / std::max(cells, 1), 1);
  for (int y = 0; y < t->height(); ++y) {
    for (int x = 0; x < t->width(); ++x) {
      // Half the line on each side of a cell border keeps the pattern symmetric when it tiles.
      const int cx = x % cell;
      const int cy = y % cell;
      // An odd width puts the extra pixel at the cell's start: with lineWidth 3, half is 1, and
      // columns 0, 1 and cell - 1 are line.
      const int half = lineWidth / 2;
      const bool onLine =
          cx < lineWidth - half || cx >= cell - half || cy < lineWidth - half || cy >= cell - half;
      put(*t, x, y, onLine ? line : fill);
    }
  }
  return t;
}

std::shared_ptr<Texture> softDot(int size) {
  auto t = std::make_shared<Texture>(size, size, "softDot", TextureWrap::Clamp);
  for (int y = 0; y < t->height(); ++y) {
    for (int x = 0; x < t->width(); ++x) {
      const float d = radial(x, y, t->width());
      // Reversed edges make smoothstep fall from 1 at the centre to 0 at the rim. Halfway out it
      // gives 0.5, which squaring lowers to 0.25 for a tighter core.
      const float a = glm::smoothstep(1.0f, 0.0f, d);
      put(*t, x, y, {1, 1, 1, a * a});
    }
  }
  return t;
}

std::shared_ptr<Texture> banner(int width, int height) {
  auto t = std::make_shared<Texture>(width, height, "banner", TextureWrap::Clamp);
  const glm::vec4 panel{0.04f, 0.07f, 0.2f, 0.88f};
  const glm::vec4 rim{0.3f, 0.95f, 1.0f, 1.0f};
  for (int y = 0; y < height; ++y) {
    const float fromEdge =
        static_cast<float>(std::min(y, height - 1 - y)) / static_cast<float>(height);
    // Full rim colour on the outermost rows, gone 12 % of the height further in.
    const float glow = glm::smoothstep(0.12f, 0.0f, fromEdge);
    for (int x = 0; x < width; ++x) {
      const float end = static_cast<float>(std::min(x, width - 1 - x)) / static_cast<float>(width);
      glm::vec4 c = glm::mix(panel, rim, glow);
      // Multiplies the mixed alpha, so the rims fade out at the ends together with the panel.
      c.a *= glm::smoothstep(0.0f, 0.08f, end);
      put(*t, x, y, c);
    }
  }
  return t;
}

std::shared_ptr<Texture> star(int size) {
  auto t = std::make_shared<Texture>(size, size, "star", TextureWrap::Clamp);
  const float half = static_cast<float>(t->width()) * 0.5f;
  for (int y = 0; y < t->height(); ++y) {
    for (int x = 0; x < t->width(); ++x) {
      const float dx = std::abs(static_cast<float>(x) + 0.5f - half) / half;
      const float dy = std::abs(static_cast<float>(y) + 0.5f - half) / half;
      const float core = glm::smoothstep(0.35f, 0.0f, std::sqrt(dx * dx + dy * dy));
      // Thin rays along both axes, narrowing towards the edge.
      const float rays =
          glm::smoothstep(0.12f, 0.0f, std::min(dx, dy) / (1.05f - std::max(dx, dy)));
      // The last factor brings the rays to 0 at the border. The distance max(dx, dy) stays below 1
      // at pixel centres, so the divisor above stays positive. At size 64, pixel (48, 32) has dx =
      // 0.516 and dy = 0.016: the core is 0, the ray 0.85, and alpha 0.85 * 0.484 = 0.41.
      put(*t, x, y, {1, 1, 1, std::max(core, rays * (1.0f - std::max(dx, dy)))});
    }
  }
  return t;
}

std::shared_ptr<Texture> starField(int size, int stars) {
  auto t = std::make_shared<Texture>(size, size, "starField");
  // Must come before the stars: a new texture is white, and the max below would keep it so.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) put(*t, x, y, {0, 0, 0, 1});
  }
  for (int i = 0; i < stars; ++i) {
    const auto seed = static_cast<uint32_t>(i);
    // Each star takes three inputs of its own, from 3i + 1 to 3i + 3. They start at 1 because
    // mix(0) is 0.
    const float cx = unit(mix(seed * 3u + 1u)) * static_cast<float>(size);
    const float cy = unit(mix(seed * 3u + 2u)) * static_cast<float>(size);
    const float draw = unit(mix(seed * 3u + 3u));
    // Most stars are faint pin-pricks; one in eight is brighter with a small halo.
    const float brightness = 0.35f + 0.65f * draw * draw;
    const float radius = draw > 0.875f ? 1.8f : 0.9f;
    // The box is only a bound. With radius 0.9 a neighbour is at d = 1.11 and stays dark, so a
    // faint star is one pixel; with 1.8 the halo lights the 3 x 3 block.
    const int reach = static_cast<int>(std::ceil(radius));
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        // Wraps stars over the border so the sky tiles. Adding size keeps the left operand of %
        // from going negative: at size 64, column 0 with dx = -1 lands on 63. It also brings cx ==
        // size back to 0.
        const int px = (static_cast<int>(cx) + dx + size) % size;
        const int py = (static_cast<int>(cy) + dy + size) % size;
        const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy)) / radius;
        const float light = brightness * glm::smoothstep(1.0f, 0.0f, d);
        const uint8_t* old = t->pixel(px, py);
        // Keeps the brighter value, so a star's dark box corners do not erase a neighbour drawn
        // earlier.
        const float level = std::max(light, static_cast<float>(old[0]) / 255.0f);
        put(*t, px, py, {level, level, level, 1});
      }
    }
  }
  return t;
}

std::shared_ptr<Texture> roundedRect(int size, float radius, float shade) {
  auto t = std::make_shared<Texture>(size, size, "roundedRect", TextureWrap::Clamp);
  for (int y = 0; y < size; ++y) {
    const float up = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
    const float light = 1.0f - shade * (1.0f - up);
    for (int x = 0; x < size; ++x) {
      put(*t, x, y, {light, light, light, coverage(roundedDistance(x, y, size, radius))});
    }
  }
  return t;
}

std::shared_ptr<Texture> roundedRing(int size, float radius, float thickness) {
  auto t = std::make_shared<Texture>(size, size, "roundedRing", TextureWrap::Clamp);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = roundedDistance(x, y, size, radius);
      // The first term cuts at the outer edge, the second `thickness` further in. With thickness
      // 2, pixels at d = -0.5 and -1.5 are full and the one at -2.5 is clear.
      put(*t, x, y, {1, 1, 1, std::min(coverage(d), coverage(-d - thickness))});
    }
  }
  return t;
}

std::shared_ptr<Texture> edgeGlow(int size, float reach) {
  auto t = std::make_shared<Texture>(size, size, "edgeGlow", TextureWrap::Clamp);
  const auto edge = [size](int i) {
    return std::min(static_cast<float>(i) + 0.5f, static_cast<float>(size) - 0.5f - i) /
           static_cast<float>(size);
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Takes the nearer side only, so the glow does not add up in the corners.
      const float inward = glm::smoothstep(reach, 0.0f, std::min(edge(x), edge(y)));
      put(*t, x, y, {1, 1, 1, inward * inward});
    }
  }
  return t;
}

std::shared_ptr<Texture> disc(int size) {
  auto t = std::make_shared<Texture>(size, size, "disc", TextureWrap::Clamp);
  const float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Multiplying by half turns the distance back into pixels. The radius is one pixel short of
      // the border, which leaves the soft edge room inside the texture.
      put(*t, x, y, {1, 1, 1, coverage(radial(x, y, size) * half - (half - 1.0f))});
    }
  }
  return t;
}

std::shared_ptr<Texture> checker(int size, int cells, const glm::vec4& a, const glm::vec4& b) {
  auto t =
      std::make_shared<Texture>(size, size, "checker", TextureWrap::Repeat, TextureFilter::Nearest);
  const int cell = std::max(size / std::max(cells, 1), 1);
  for (int y = 0; y < t->height(); ++y) {
    // The parity of column plus row alternates the colours; the cell at the bottom left is `a`.
    for (int x = 0; x < t->width(); ++x) put(*t, x, y, ((x / cell + y / cell) % 2) ? b : a);
  }
  return t;
}

std::shared_ptr<Texture> hand(int size) {
  // The folded fingers' tops and the thumb's root show as creases.
  return outlined(size, "hand", handShape, [](glm::vec2 p) {
    const float creases = std::min(std::abs(p.x - 0.515f), std::abs(p.x - 0.68f));
    // Outside the finger band, 1.0 means far from a line, so nothing is drawn. The creases are
    // 0.016 wide, about one pixel at size 64.
    return p.y > 0.4f && p.y < 0.62f ? creases - 0.008f : 1.0f;
  });
}

std::shared_ptr<Texture> mouse(int size) {
  return outlined(size, "mouse", mouseShape, [](glm::vec2 p) {
    // The vertical split exists only above kButtonSplitY; the horizontal line crosses the whole
    // body.
    const float split = p.y > kButtonSplitY ? std::abs(p.x - 0.5f) : 1.0f;
    return std::min(split, std::abs(p.y - kButtonSplitY)) - 0.012f;
  });
}

// The inset of 0.06 is more than the 0.045 outline and the 0.012 half-width of the lines in
// mouse(). Laid over that picture at the same size, the button leaves both visible, so these
// numbers must change together.
std::shared_ptr<Texture> mouseButton(int size) {
  auto t = std::make_shared<Texture>(size, size, "mouseButton", TextureWrap::Clamp);
  const float pixel = 1.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const glm::vec2 p{(static_cast<float>(x) + 0.5f) * pixel,
                        (static_cast<float>(y) + 0.5f) * pixel};
      // Inside the body's outline and clear of the split lines.
      const float d = mouseButtonShape(p) + 0.06f;
      put(*t, x, y, {1, 1, 1, coverage(d / pixel)});
    }
  }
  return t;
}

}  // namespace kv::render::textures
