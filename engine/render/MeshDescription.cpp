/*
 * Turns a JSON list of shape parts into one mesh. For each entry a PartReader checks and holds the
 * values, buildShape() calls the matching primitive, and the result is placed by the part's
 * transform and appended to a MeshBuilder. Problems are reported to a counting context built over
 * the caller's, and the loop goes on to the next part after one, so a single run can report
 * problems from several parts. The mesh is handed out only if none were counted.
 */
#include "engine/render/MeshDescription.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/CountingContext.h"
#include "engine/assets/DataReading.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshPrimitives.h"

namespace kv {
namespace {

using Json = nlohmann::json;
namespace primitives = render::primitives;

// Inclusive upper limit that count() checks against, for segments and rings alike. A sphere of 256
// by 256 comes to about 130,000 triangles.
constexpr int kMaxSegments = 256;

// Values of one part, preset to the defaults that omitted keys keep. One struct serves every
// shape, so a shape whose default differs has to set it before reading, as the capsule does with
// its height.
struct Part {
  Vec3 position{0.0f};
  Quat rotation = kIdentityRotation;
  Vec3 scale{1.0f};
  int material = 0;
  Vec3 size{1.0f};
  // Plane and quad read their two numbers from the key "size" into this field, while box and wedge
  // read three from the same key into the field above.
  Vec2 size2{1.0f};
  float radius = 0.5f;
  float height = 1.0f;
  float depth = 0.2f;
  float majorRadius = 0.5f;
  float minorRadius = 0.15f;
  int segments = 12;
  int rings = 8;
  int capRings = 3;
  int majorSegments = 16;
  int minorSegments = 8;
  std::vector<Vec2> profile;
};

// Reads one entry of the parts list into `part`. read() takes the keys common to all shapes and is
// told the shape's own parameter names; positive(), count() and profile() then read those one by
// one. Range problems are reported but not corrected, so `part` can hold a bad value afterwards.
// The JSON and the context are kept by reference and must outlive the reader.
class PartReader {
 public:
  PartReader(const Json& json, LoadContext& context) : json_(json), context_(context) {}

  // Reads the parameters `shape` takes; anything else in the part is reported.
  void read(const std::string& shape, std::initializer_list<std::string_view> parameters) {
    std::vector<std::string_view> known{"shape", "position", "rotation", "scale", "material"};
    known.insert(known.end(), parameters.begin(), parameters.end());
    for (const auto& [key, value] : json_.items()) {
      bool isKnown = false;
      for (std::string_view k : known) isKnown = isKnown || k == key;
      if (!isKnown) context_.error("unknown key \"" + key + "\" of a " + shape + " part");
    }
    data::readMember(part.position, json_, "position", context_);
    data::readMember(part.rotation, json_, "rotation", context_);
    data::readMember(part.scale, json_, "scale", context_);
    // Only zero is refused, because MeshBuilder::append() inverts the matrix made from this scale.
    // Negative factors pass; an odd number of them mirrors the part, which append() makes up for
    // by swapping corners.
    if (part.scale.x == 0.0f || part.scale.y == 0.0f || part.scale.z == 0.0f) {
      data::errorAt("scale", "a part scaled to nothing has no faces to draw", context_);
    }
    data::readMember(part.material, json_, "material", context_);
    // build() casts this index to unsigned, where -1 would become 4294967295, and
    // MeshBuilder::build() makes a submesh for every index up to the highest one used.
    if (part.material < 0 || part.material >= MeshDescription::kMaxMaterials) {
      data::errorAt(
          "material",
          "material index must be from 0 to " + std::to_string(MeshDescription::kMaxMaterials - 1),
          context_);
    }
  }

  void positive(float& value, std::string_view key) {
    data::readMember(value, json_, key, context_);
    // The comparison is negated so that NaN, which fails every comparison, is reported too.
    // Infinity is above 0 and needs its own test.
    if (!(value > 0.0f) || !std::isfinite(value)) data::errorAt(key, "must be above 0", context_);
  }
  void positive(Vec3& value, std::string_view key) {
    data::readMember(value, json_, key, context_);
    if (!(value.x > 0.0f && value.y > 0.0f && value.z > 0.0f)) {
      data::errorAt(key, "every size must be above 0", context_);
    }
  }
  void positive(Vec2& value, std::string_view key) {
    data::readMember(value, json_, key, context_);
    if (!(value.x > 0.0f && value.y > 0.0f)) {
      data::errorAt(key, "every size must be above 0", context_);
    }
  }
  void count(int& value, std::string_view key, int minimum) {
    data::readMember(value, json_, key, context_);
    if (value < minimum || value > kMaxSegments) {
      data::errorAt(
          key, "must be from " + std::to_string(minimum) + " to " + std::to_string(kMaxSegments),
          context_);
    }
  }
  void profile(std::size_t minimumPoints) {
    // A profile has no default, so leaving it out is a problem in itself. Returning here avoids a
    // second report about its length.
    if (!json_.contains("profile")) {
      context_.error("needs a \"profile\" of at least " + std::to_string(minimumPoints) +
                     " points");
      return;
    }
    data::readMember(part.profile, json_, "profile", context_);
    if (part.profile.size() < minimumPoints) {
      data::errorAt("profile", "needs at least " + std::to_string(minimumPoints) + " points",
                    context_);
    }
  }

  Part part;

 private:
  const Json& json_;
  LoadContext& context_;
};

// The geometry of one part in its own space; false when the shape is unknown.
bool buildShape(const std::string& shape, PartReader& r, render::MeshData& out,
                LoadContext& context) {
  Part& p = r.part;
  // Shapes that take the same parameters share a branch, and the name is looked at again only to
  // pick the primitive.
  if (shape == "box" || shape == "wedge") {
    r.read(shape, {"size"});
    r.positive(p.size, "size");
    out = shape == "box" ? primitives::box(p.size) : primitives::wedge(p.size);
  } else if (shape == "plane" || shape == "quad") {
    r.read(shape, {"size"});
    r.positive(p.size2, "size");
    out = shape == "plane" ? primitives::plane(p.size2.x, p.size2.y)
                           : primitives::quad(p.size2.x, p.size2.y);
  } else if (shape == "sphere") {
    r.read(shape, {"radius", "segments", "rings"});
    r.positive(p.radius, "radius");
    r.count(p.segments, "segments", 3);
    r.count(p.rings, "rings", 2);
    out = primitives::sphere(p.radius, p.segments, p.rings);
  } else if (shape == "cylinder" || shape == "cone") {
    r.read(shape, {"radius", "height", "segments"});
    r.positive(p.radius, "radius");
    r.positive(p.height, "height");
    r.count(p.segments, "segments", 3);
    out = shape == "cylinder" ? primitives::cylinder(p.radius, p.height, p.segments)
                              : primitives::cone(p.radius, p.height, p.segments);
  } else if (shape == "capsule") {
    // Replaces the general default of 1 before the key is read, so a height given in the data
    // still wins. With the default radius of 0.5 this leaves a straight section 1 long between the
    // caps.
    p.height = 2.0f;
    r.read(shape, {"radius", "height", "segments", "capRings"});
    r.positive(p.radius, "radius");
    r.positive(p.height, "height");
    r.count(p.segments, "segments", 3);
    r.count(p.capRings, "capRings", 1);
    out = primitives::capsule(p.radius, p.height, p.segments, p.capRings);
  } else if (shape == "torus") {
    r.read(shape, {"majorRadius", "minorRadius", "majorSegments", "minorSegments"});
    r.positive(p.majorRadius, "majorRadius");
    r.positive(p.minorRadius, "minorRadius");
    r.count(p.majorSegments, "majorSegments", 3);
    r.count(p.minorSegments, "minorSegments", 3);
    out = primitives::torus(p.majorRadius, p.minorRadius, p.majorSegments, p.minorSegments);
  } else if (shape == "extrude") {
    r.read(shape, {"profile", "depth"});
    r.profile(3);
    r.positive(p.depth, "depth");
    // profile() has already reported a list that is too short, and extrude() would log the same
    // mistake again. The lathe branch below does likewise.
    if (p.profile.size() >= 3) out = primitives::extrude(p.profile, p.depth);
  } else if (shape == "lathe") {
    r.read(shape, {"profile", "segments"});
    r.profile(2);
    r.count(p.segments, "segments", 3);
    if (p.profile.size() >= 2) out = primitives::lathe(p.profile, p.segments);
  } else {
    data::errorAt("shape",
                  "unknown shape \"" + shape +
                      "\" (one of: box, sphere, cylinder, cone, capsule, plane, quad, wedge, "
                      "torus, extrude, lathe)",
                  context);
    return false;
  }
  return true;
}

}  // namespace

bool MeshDescription::build(const Json& json, LoadContext& outer, render::MeshData& out) {
  CountingContext context(outer);
  if (!json.is_object() || !json.contains("parts")) {
    context.error("a mesh is {\"parts\": [{\"shape\": \"box\", ...}, ...]}");
    return false;
  }
  data::reportUnknownMembers(json, {"parts"}, "a mesh", context);
  const Json& parts = json["parts"];
  // Both ways out of the list, the early return included, pop this entry again, and each
  // pushIndex() in the loop has its own pop, so the caller's path ends as it began.
  context.pushPath("parts");
  if (!parts.is_array() || parts.empty()) {
    context.error("expected a list of at least one part");
    context.popPath();
    return false;
  }
  render::MeshBuilder builder;
  render::MeshData shape;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    context.pushIndex(i);
    const Json& entry = parts[i];
    if (!entry.is_object() || !entry.contains("shape") || !entry["shape"].is_string()) {
      context.error("a part is {\"shape\": \"box\", ...}");
    } else {
      PartReader reader(entry, context);
      shape = {};
      // A true result from buildShape() only means that the shape is known. Comparing the count
      // before and after shows whether this part's own values were fine, whatever earlier parts
      // reported.
      const int before = context.problems();
      if (buildShape(entry["shape"].get<std::string>(), reader, shape, context) &&
          context.problems() == before) {
        const Part& p = reader.part;
        builder.append(shape, composeTrs(p.position, p.rotation, p.scale),
                       static_cast<uint32_t>(p.material));
      }
    }
    context.popPath();
  }
  context.popPath();
  // One bad part fails the whole mesh. `out` is assigned only after this test, so on failure it
  // keeps what it held.
  if (context.problems() > 0) return false;
  out = builder.build();
  return true;
}

}  // namespace kv
