/*
 * Generates basic shapes as flat-shaded triangles through a MeshBuilder. Two generators do most of
 * the work: lathe() revolves a profile around the y axis for sphere, cylinder, cone, capsule and
 * torus, and extrude() stretches a polygon along z for the wedge. Box, plane and quad list their
 * corners directly. MeshBuilder takes each normal from the corner order, so reordering a quad's
 * corners or a lathe profile turns faces inside out. No material is set here, so the triangles
 * carry index 0 until append() gives them another.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

namespace kv::render::primitives {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Shoelace formula: positive for a counter-clockwise polygon, negative for a clockwise one. The
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; in reverse order it gives -1.
float signedArea(const std::vector<glm::vec2>& polygon) {
  float area = 0.0f;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2& a = polygon[i];
    const glm::vec2& b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return 0.5f * area;
}

// Twice the signed area of the triangle: positive when the path a, b, c turns left, zero when the
// points are in line.
float cross2(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Expects a, b, c counter-clockwise. A point on an edge counts as inside, so a corner that merely
// touches a candidate ear blocks it.
bool insideTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b,
                    const glm::vec2& c) {
  return cross2(a, b, p) >= 0.0f && cross2(b, c, p) >= 0.0f && cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon; returns index triples, counter-clockwise.
std::vector<int> triangulate(const std::vector<glm::vec2>& polygon) {
  // Indices of the corners not yet cut off, in outline order. Each pass removes one ear, a convex
  // corner whose triangle holds no other remaining corner, so n points give n - 2 triangles if
  // every pass finds one.
  std::vector<int> remaining(polygon.size());
  for (size_t i = 0; i < polygon.size(); ++i) remaining[i] = static_cast<int>(i);
  std::vector<int> triangles;
  // A pass either removes a corner or ends the loop, so the loop stops well before this count runs
  // out.
  size_t guard = remaining.size() * remaining.size();
  while (remaining.size() > 3 && guard-- > 0) {
    bool clipped = false;
    const size_t n = remaining.size();
    for (size_t i = 0; i < n; ++i) {
      const int ia = remaining[(i + n - 1) % n];
      const int ib = remaining[i];
      const int ic = remaining[(i + 1) % n];
      const glm::vec2& a = polygon[static_cast<size_t>(ia)];
      const glm::vec2& b = polygon[static_cast<size_t>(ib)];
      const glm::vec2& c = polygon[static_cast<size_t>(ic)];
      // Zero is skipped as well: a corner in line with its neighbours would make a triangle
      // without area.
      if (cross2(a, b, c) <= 0.0f) continue;  // reflex corner, not an ear
      bool blocked = false;
      for (int other : remaining) {
        if (other == ia || other == ib || other == ic) continue;
        if (insideTriangle(polygon[static_cast<size_t>(other)], a, b, c)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      triangles.insert(triangles.end(), {ia, ib, ic});
      // The erase shifts the later corners and makes n stale, so the pass ends here and the search
      // starts over.
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting input: keep what was clipped so far
  }
  // The last three corners are the final triangle, and a three-point polygon comes straight here.
  // After an early stop more than three are left and nothing is added.
  if (remaining.size() == 3) triangles.insert(triangles.end(), remaining.begin(), remaining.end());
  return triangles;
}

// Angle 0 lies on +x and a quarter turn on +z; the corner order in lathe() relies on this
// direction.
glm::vec3 onCircle(float radius, float height, float angle) {
  return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

}  // namespace

MeshData box(const glm::vec3& size) {
  const glm::vec3 h = size * 0.5f;
  MeshBuilder b;
  const glm::vec2 u00{0, 0}, u10{1, 0}, u11{1, 1}, u01{0, 1};
  // Each face: corners counter-clockwise when seen from outside along its normal.
  b.quad({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, u00, u01, u11,
         u10);  // -z
  b.quad({h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, u00, u01, u11,
         u10);  // +z
  b.quad({h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, u00, u01, u11,
         u10);  // +x
  b.quad({-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, u00, u01, u11,
         u10);  // -x
  b.quad({-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, u00, u01, u11,
         u10);  // +y
  b.quad({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, u00, u01, u11,
         u10);  // -y
  return b.build();
}

MeshData lathe(const std::vector<glm::vec2>& profile, int segments) {
  MeshBuilder b;
  if (profile.size() < 2 || segments < 3) {
    log::error("lathe: needs at least 2 profile points and 3 segments");
    return b.build();
  }
  // Distance walked along the profile up to each point, which becomes v, so texture spacing
  // follows length and not the number of points. A cylinder of radius 0.5 and height 1 has
  // distances 0, 0.5, 1.5 and 2, giving v of 0, 0.25, 0.75 and 1.
  std::vector<float> along(profile.size(), 0.0f);
  for (size_t i = 1; i < profile.size(); ++i) {
    along[i] = along[i - 1] + glm::length(profile[i] - profile[i - 1]);
  }
  // If all points coincide the length is 0, and the floor keeps the divisions below defined.
  const float total = std::max(along.back(), 1e-6f);
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const glm::vec2 p0 = profile[i];
    const glm::vec2 p1 = profile[i + 1];
    const float v0 = along[i] / total;
    const float v1 = along[i + 1] / total;
    // Where a profile point lies on the axis, two corners of the quad coincide and
    // MeshBuilder::triangle() drops the empty half, so caps become fans of single triangles.
    for (int s = 0; s < segments; ++s) {
      const float a0 = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
      const float a1 = kTwoPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      const float u0 = static_cast<float>(s) / static_cast<float>(segments);
      // The last step ends at u = 1 and does not wrap to 0, which would squeeze the whole texture
      // backwards into one segment.
      const float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
      // Walking up the profile with the angle increasing is clockwise seen from outside, so
      // the corners go (p0,a0) -> (p1,a0) -> (p1,a1) -> (p0,a1) to face outwards.
      b.quad(onCircle(p0.x, p0.y, a0), onCircle(p1.x, p1.y, a0), onCircle(p1.x, p1.y, a1),
             onCircle(p0.x, p0.y, a1), {u0, v0}, {u0, v1}, {u1, v1}, {u1, v0});
    }
  }
  return b.build();
}

MeshData sphere(float radius, int segments, int rings) {
  rings = std::max(rings, 2);
  std::vector<glm::vec2> profile;
  for (int i = 0; i <= rings; ++i) {
    // Equal angles from the bottom pole to the top one, the order lathe() needs. Radius 1 with 2
    // rings gives (0,-1), (1,0) and (0,1).
    const float t = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({radius * std::sin(t), -radius * std::cos(t)});
  }
  // The sine of pi is not exactly 0 in floating point. With exact zeros the corners at a pole
  // coincide and leave no slivers.
  profile.front().x = 0.0f;
  profile.back().x = 0.0f;
  return lathe(profile, segments);
}

MeshData cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  // From the bottom centre out to the rim, up the side and back to the axis, so one profile makes
  // both caps and the wall.
  return lathe({{0, -h}, {radius, -h}, {radius, h}, {0, h}}, segments);
}

MeshData cone(float radius, float height, int segments) {
  const float h = height * 0.5f;
  return lathe({{0, -h}, {radius, -h}, {0, h}}, segments);
}

MeshData capsule(float radius, float height, int segments, int capRings) {
  capRings = std::max(capRings, 1);
  // Half the length of the straight section. Radius 0.5 and height 2 give 0.5, so the caps fill y
  // from -1 to -0.5 and from 0.5 to 1. A height under twice the radius gives 0, which leaves a
  // sphere.
  const float straight = std::max(height * 0.5f - radius, 0.0f);
  std::vector<glm::vec2> profile;
  const float quarter = 0.5f * std::numbers::pi_v<float>;
  for (int i = 0; i <= capRings; ++i) {
    const float t = quarter * static_cast<float>(i) / static_cast<float>(capRings);
    profile.push_back({radius * std::sin(t), -straight - radius * std::cos(t)});
  }
  // Both arcs include the rim, so the step from the last lower point to the first upper one forms
  // the straight wall.
  for (int i = 0; i <= capRings; ++i) {
    const float t = quarter * static_cast<float>(i) / static_cast<float>(capRings);
    profile.push_back({radius * std::cos(t), straight + radius * std::sin(t)});
  }
  profile.front().x = 0.0f;
  profile.back().x = 0.0f;
  return lathe(profile, segments);
}

MeshData torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  minorSegments = std::max(minorSegments, 3);
  std::vector<glm::vec2> profile;
  for (int i = 0; i <= minorSegments; ++i) {
    // The modulo gives the last point angle 0 again instead of a rounded full turn, so it equals
    // the first exactly and the tube closes without a gap.
    const float t =
        kTwoPi * static_cast<float>(i % minorSegments) / static_cast<float>(minorSegments);
    profile.push_back({majorRadius + minorRadius * std::cos(t), minorRadius * std::sin(t)});
  }
  return lathe(profile, majorSegments);
}

MeshData plane(float width, float depth) {
  const float w = width * 0.5f;
  const float d = depth * 0.5f;
  MeshBuilder b;
  b.quad({-w, 0, -d}, {-w, 0, d}, {w, 0, d}, {w, 0, -d}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
  return b.build();
}

MeshData quad(float width, float height) {
  const float w = width * 0.5f;
  const float h = height * 0.5f;
  MeshBuilder b;
  b.quad({-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
  return b.build();
}

MeshData wedge(const glm::vec3& size) {
  const glm::vec3 h = size * 0.5f;
  // A right triangle listed counter-clockwise. Size (2, 1, 4) gives (-1,-0.5), (1,-0.5), (-1,0.5),
  // stretched from z = -2 to 2.
  return extrude({{-h.x, -h.y}, {h.x, -h.y}, {-h.x, h.y}}, size.z);
}

MeshData extrude(const std::vector<glm::vec2>& profile, float depth) {
  MeshBuilder b;
  if (profile.size() < 3) {
    log::error("extrude: a profile needs at least 3 points");
    return b.build();
  }
  std::vector<glm::vec2> polygon = profile;
  // Both triangulate() and the side walls need a counter-clockwise outline, so a clockwise profile
  // is turned round.
  if (signedArea(polygon) < 0.0f) std::reverse(polygon.begin(), polygon.end());
  glm::vec2 lo = polygon[0], hi = polygon[0];
  for (const glm::vec2& p : polygon) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Cap uvs stretch the profile's bounding box to 0..1; the floor avoids dividing by zero for a
  // profile without width or height.
  const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
  auto capUv = [&](const glm::vec2& p) { return (p - lo) / span; };
  const float front = -depth * 0.5f;
  const float back = depth * 0.5f;

  const std::vector<int> caps = triangulate(polygon);
  for (size_t i = 0; i + 2 < caps.size(); i += 3) {
    const glm::vec2& a = polygon[static_cast<size_t>(caps[i])];
    const glm::vec2& c1 = polygon[static_cast<size_t>(caps[i + 1])];
    const glm::vec2& c2 = polygon[static_cast<size_t>(caps[i + 2])];
    b.triangle({a, back}, {c1, back}, {c2, back}, capUv(a), capUv(c1), capUv(c2));
    // Two corners are swapped compared with the cap above, so this one faces -z.
    b.triangle({a, front}, {c2, front}, {c1, front}, capUv(a), capUv(c2), capUv(c1));
  }
  float perimeter = 0.0f;
  // The full length is needed first so that u can run from 0 to 1 once around the outline.
  for (size_t i = 0; i < polygon.size(); ++i) {
    perimeter += glm::length(polygon[(i + 1) % polygon.size()] - polygon[i]);
  }
  float walked = 0.0f;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2& p0 = polygon[i];
    const glm::vec2& p1 = polygon[(i + 1) % polygon.size()];
    const float u0 = walked / perimeter;
    walked += glm::length(p1 - p0);
    const float u1 = walked / perimeter;
    // With a counter-clockwise outline this order turns each wall away from the polygon: a bottom
    // edge running along +x gets the normal -y.
    b.quad({p0, front}, {p1, front}, {p1, back}, {p0, back}, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
  }
  return b.build();
}

}  // namespace kv::render::primitives
