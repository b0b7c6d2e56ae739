/*
 * Draws the store tab pictures from flat polygons and discs and puts them in the sprite library.
 * Each picture has a function that returns its shapes, and addStoreTabIcons() pairs these with
 * sprite names and paints the ones the library lacks. Coordinates are fractions of the picture,
 * and shapes are listed back to front, so that a later one covers an earlier one where they
 * overlap.
 */
#include "game/run/StoreTabIcons.h"

#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/common/PaintedIcon.h"

namespace game {
namespace {

const kv::Color kHull{0.86f, 0.93f, 1.0f, 1.0f};
const kv::Color kCyan{0.25f, 0.84f, 1.0f, 1.0f};
const kv::Color kSteel{0.55f, 0.62f, 0.78f, 1.0f};
const kv::Color kFlame{1.0f, 0.55f, 0.15f, 1.0f};
const kv::Color kCore{1.0f, 0.9f, 0.35f, 1.0f};
const kv::Color kRed{1.0f, 0.36f, 0.32f, 1.0f};

std::vector<IconShape> spaceship() {
  // The wings come first so that the hull hides their roots; the small disc goes on top.
  return {iconPolygon({{0.22f, 0.62f}, {0.52f, 0.58f}, {0.30f, 0.90f}, {0.18f, 0.90f}}, kCyan),
          iconPolygon({{0.22f, 0.38f}, {0.52f, 0.42f}, {0.30f, 0.10f}, {0.18f, 0.10f}}, kCyan),
          iconPolygon({{0.08f, 0.50f}, {0.30f, 0.64f}, {0.92f, 0.50f}, {0.30f, 0.36f}}, kHull),
          iconDisc({0.52f, 0.50f}, 0.07f, kCyan)};
}

std::vector<IconShape> engine() {
  // The flames end at 0.50 and the steel body starts at 0.48, so the overlap leaves no gap between
  // them.
  return {iconPolygon({{0.50f, 0.34f}, {0.04f, 0.50f}, {0.50f, 0.66f}}, kFlame),
          iconPolygon({{0.50f, 0.42f}, {0.22f, 0.50f}, {0.50f, 0.58f}}, kCore),
          iconPolygon({{0.48f, 0.30f}, {0.92f, 0.22f}, {0.92f, 0.78f}, {0.48f, 0.70f}}, kSteel),
          iconPolygon({{0.60f, 0.36f}, {0.84f, 0.32f}, {0.84f, 0.68f}, {0.60f, 0.64f}}, kHull)};
}

// A bullet lying along x: a body and a round nose.
void bullet(std::vector<IconShape>& shapes, float x, float y) {
  shapes.push_back(iconPolygon(
      {{x, y - 0.07f}, {x + 0.24f, y - 0.07f}, {x + 0.24f, y + 0.07f}, {x, y + 0.07f}}, kCore));
  // Centred on the body's front edge, with half the body's height as radius, so it rounds the end:
  // a bullet at x 0.44 reaches 0.44 + 0.24 + 0.07 = 0.75.
  shapes.push_back(iconDisc({x + 0.24f, y}, 0.07f, kCore));
  shapes.push_back(iconPolygon(
      {{x, y - 0.07f}, {x + 0.06f, y - 0.07f}, {x + 0.06f, y + 0.07f}, {x, y + 0.07f}}, kFlame));
}

std::vector<IconShape> primaryWeapon() {
  std::vector<IconShape> shapes;
  bullet(shapes, 0.14f, 0.72f);
  bullet(shapes, 0.44f, 0.50f);
  bullet(shapes, 0.14f, 0.28f);
  return shapes;
}

std::vector<IconShape> secondaryWeapon() {
  return {iconPolygon({{0.16f, 0.50f}, {0.30f, 0.50f}, {0.18f, 0.78f}, {0.10f, 0.78f}}, kRed),
          iconPolygon({{0.16f, 0.50f}, {0.30f, 0.50f}, {0.18f, 0.22f}, {0.10f, 0.22f}}, kRed),
          iconPolygon({{0.12f, 0.42f}, {0.72f, 0.42f}, {0.72f, 0.58f}, {0.12f, 0.58f}}, kHull),
          iconPolygon({{0.72f, 0.42f}, {0.94f, 0.50f}, {0.72f, 0.58f}}, kRed),
          iconPolygon({{0.02f, 0.45f}, {0.12f, 0.42f}, {0.12f, 0.58f}, {0.02f, 0.55f}}, kFlame)};
}

}  // namespace

void addStoreTabIcons(kv::SpriteLibrary& library) {
  const struct {
    const char* name;
    // A function rather than a ready list, so shapes are built only for an icon that is missing.
    std::vector<IconShape> (*shapes)();
  } icons[] = {{"IconSpaceship", &spaceship},
               {"IconEngine", &engine},
               {"IconPrimaryWeapon", &primaryWeapon},
               {"IconSecondaryWeapon", &secondaryWeapon}};
  for (const auto& icon : icons) {
    if (library.find(kv::Name(icon.name))) continue;
    library.add(kv::Name(icon.name), paintIcon(icon.name, icon.shapes()));
  }
}

}  // namespace game
