#include "game/run/StoreTabIcons.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteLibrary.h"

namespace game {
namespace {

constexpr int kSize = 128;
constexpr int kSamples = 4;  // per axis and pixel: smooth edges

// A flat shape in the unit square (y up): a polygon, or a disc when `radius` is set.
struct Shape {
  std::vector<kv::Vec2> points;
  kv::Vec2 centre{0.0f};
  float radius = 0.0f;
  kv::Color colour;

  bool covers(kv::Vec2 p) const {
    if (radius > 0.0f) return glm::length(p - centre) <= radius;
    bool inside = false;  // even-odd rule
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const kv::Vec2 a = points[i];
      const kv::Vec2 b = points[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
    return inside;
  }
};

Shape polygon(std::initializer_list<kv::Vec2> points, kv::Color colour) {
  return {points, {}, 0.0f, colour};
}

Shape disc(kv::Vec2 centre, float radius, kv::Color colour) {
  return {{}, centre, radius, colour};
}

// Later shapes are painted over earlier ones.
std::shared_ptr<kv::render::Texture> paint(const char* name, const std::vector<Shape>& shapes) {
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
            sum += kv::Color(glm::vec3(shape->colour) * shape->colour.a, shape->colour.a);
            break;
          }
        }
      }
      sum /= static_cast<float>(kSamples * kSamples);
      const kv::Vec3 straight = sum.a > 0.0f ? kv::Vec3(sum) / sum.a : kv::Vec3(0.0f);
      const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      };
      texture->setPixel(x, y, byte(straight.r), byte(straight.g), byte(straight.b), byte(sum.a));
    }
  }
  return texture;
}

const kv::Color kHull{0.86f, 0.93f, 1.0f, 1.0f};
const kv::Color kCyan{0.25f, 0.84f, 1.0f, 1.0f};
const kv::Color kSteel{0.55f, 0.62f, 0.78f, 1.0f};
const kv::Color kFlame{1.0f, 0.55f, 0.15f, 1.0f};
const kv::Color kCore{1.0f, 0.9f, 0.35f, 1.0f};
const kv::Color kRed{1.0f, 0.36f, 0.32f, 1.0f};

std::vector<Shape> spaceship() {
  return {polygon({{0.22f, 0.62f}, {0.52f, 0.58f}, {0.30f, 0.90f}, {0.18f, 0.90f}}, kCyan),
          polygon({{0.22f, 0.38f}, {0.52f, 0.42f}, {0.30f, 0.10f}, {0.18f, 0.10f}}, kCyan),
          polygon({{0.08f, 0.50f}, {0.30f, 0.64f}, {0.92f, 0.50f}, {0.30f, 0.36f}}, kHull),
          disc({0.52f, 0.50f}, 0.07f, kCyan)};
}

std::vector<Shape> engine() {
  return {polygon({{0.50f, 0.34f}, {0.04f, 0.50f}, {0.50f, 0.66f}}, kFlame),
          polygon({{0.50f, 0.42f}, {0.22f, 0.50f}, {0.50f, 0.58f}}, kCore),
          polygon({{0.48f, 0.30f}, {0.92f, 0.22f}, {0.92f, 0.78f}, {0.48f, 0.70f}}, kSteel),
          polygon({{0.60f, 0.36f}, {0.84f, 0.32f}, {0.84f, 0.68f}, {0.60f, 0.64f}}, kHull)};
}

// A bullet lying along x: a body and a round nose.
void bullet(std::vector<Shape>& shapes, float x, float y) {
  shapes.push_back(polygon(
      {{x, y - 0.07f}, {x + 0.24f, y - 0.07f}, {x + 0.24f, y + 0.07f}, {x, y + 0.07f}}, kCore));
  shapes.push_back(disc({x + 0.24f, y}, 0.07f, kCore));
  shapes.push_back(polygon(
      {{x, y - 0.07f}, {x + 0.06f, y - 0.07f}, {x + 0.06f, y + 0.07f}, {x, y + 0.07f}}, kFlame));
}

std::vector<Shape> primaryWeapon() {
  std::vector<Shape> shapes;
  bullet(shapes, 0.14f, 0.72f);
  bullet(shapes, 0.44f, 0.50f);
  bullet(shapes, 0.14f, 0.28f);
  return shapes;
}

std::vector<Shape> secondaryWeapon() {
  return {polygon({{0.16f, 0.50f}, {0.30f, 0.50f}, {0.18f, 0.78f}, {0.10f, 0.78f}}, kRed),
          polygon({{0.16f, 0.50f}, {0.30f, 0.50f}, {0.18f, 0.22f}, {0.10f, 0.22f}}, kRed),
          polygon({{0.12f, 0.42f}, {0.72f, 0.42f}, {0.72f, 0.58f}, {0.12f, 0.58f}}, kHull),
          polygon({{0.72f, 0.42f}, {0.94f, 0.50f}, {0.72f, 0.58f}}, kRed),
          polygon({{0.02f, 0.45f}, {0.12f, 0.42f}, {0.12f, 0.58f}, {0.02f, 0.55f}}, kFlame)};
}

}  // namespace

void addStoreTabIcons(kv::SpriteLibrary& library) {
  const struct {
    const char* name;
    std::vector<Shape> (*shapes)();
  } icons[] = {{"IconSpaceship", &spaceship},
               {"IconEngine", &engine},
               {"IconPrimaryWeapon", &primaryWeapon},
               {"IconSecondaryWeapon", &secondaryWeapon}};
  for (const auto& icon : icons) {
    if (library.find(kv::Name(icon.name))) continue;
    library.add(kv::Name(icon.name), paint(icon.name, icon.shapes()));
  }
}

}  // namespace game
