/*
 * Turns a JSON generator name or parameter object into a texture. Parameters start from defaults,
 * are overwritten by the members read, then range-checked. Problems are counted on the way, and a
 * generator runs only when the count is still zero.
 */
#include "engine/render/TextureDescription.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/CountingContext.h"
#include "engine/assets/DataReading.h"
#include "engine/render/TextureGenerators.h"

namespace kv {
namespace {

constexpr int kLargestSize = 1024;

struct Parameters {
  int size = 64;
  int cells = 4;
  int lineWidth = 2;
  int stars = 120;
  Color fill{0.45f, 0.47f, 0.52f, 1.0f};
  Color line{0.85f, 0.87f, 0.9f, 1.0f};
  Color a{0.9f, 0.9f, 0.9f, 1.0f};
  Color b{0.25f, 0.25f, 0.28f, 1.0f};
};

// Both ends are allowed. A bad value is reported but left as it is, so build() has to stop on the
// count before using it.
void checkRange(int value, int low, int high, std::string_view key, LoadContext& context) {
  if (value < low || value > high) {
    data::errorAt(key, "must be from " + std::to_string(low) + " to " + std::to_string(high),
                  context);
  }
}

}  // namespace

std::shared_ptr<const render::Texture> TextureDescription::build(const nlohmann::json& json,
                                                                 LoadContext& outer) {
  CountingContext context(outer);
  std::string generator;
  Parameters p;
  if (json.is_string()) {
    // A bare name runs its generator with the defaults in Parameters.
    generator = json.get<std::string>();
  } else if (json.is_object() && json.contains("generator") && json["generator"].is_string()) {
    generator = json["generator"].get<std::string>();
    data::reportUnknownMembers(
        json, {"generator", "size", "cells", "lineWidth", "stars", "fill", "line", "a", "b"},
        "a texture", context);
    data::readMember(p.size, json, "size", context);
    data::readMember(p.cells, json, "cells", context);
    data::readMember(p.lineWidth, json, "lineWidth", context);
    data::readMember(p.stars, json, "stars", context);
    data::readMember(p.fill, json, "fill", context);
    data::readMember(p.line, json, "line", context);
    data::readMember(p.a, json, "a", context);
    data::readMember(p.b, json, "b", context);
    checkRange(p.size, 1, kLargestSize, "size", context);
    // At most one cell per pixel, so size / cells in the generators is at least 1.
    checkRange(p.cells, 1, p.size, "cells", context);
    checkRange(p.lineWidth, 0, p.size, "lineWidth", context);
    checkRange(p.stars, 0, p.size * p.size, "stars", context);
  } else {
    context.error("expected a texture generator name or {\"generator\": name, ...}");
    return nullptr;
  }
  // Checked once after all members, so one pass reports every bad parameter, not just the first.
  if (context.problems() > 0) return nullptr;

  if (generator == "white") return render::textures::white();
  if (generator == "grid")
    return render::textures::grid(p.size, p.cells, p.lineWidth, p.fill, p.line);
  if (generator == "checker") return render::textures::checker(p.size, p.cells, p.a, p.b);
  if (generator == "softDot") return render::textures::softDot(p.size);
  if (generator == "star") return render::textures::star(p.size);
  if (generator == "starField") return render::textures::starField(p.size, p.stars);
  // Reached only with sound parameters: an unknown name beside a bad size reports the size alone.
  context.error("unknown texture generator \"" + generator +
                "\" (one of: white, grid, checker, softDot, star, starField)");
  return nullptr;
}

}  // namespace kv
