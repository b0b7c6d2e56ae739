/*
 * Hands a polyline to the frame as world-space points and reports the box around it. Bounds and
 * drawing convert points by the same rule, so they must change together.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/FrameBuilder.h"

namespace kv {

void LineRenderer::describe(FieldList& fields) {
  Renderer::describe(fields);
  fields.KV_FIELD(positions).KV_FIELD(width).KV_FIELD(color).KV_FIELD(useWorldSpace).KV_FIELD(loop);
}

// With fewer than two points there is no segment to bound, so `out` stays untouched.
bool LineRenderer::computeBounds(const Mat4& model, render::Aabb& out) const {
  if (positions.size() < 2) return false;
  out = {};
  for (const Vec3& p : positions) out.grow(useWorldSpace ? p : Vec3(model * Vec4(p, 1.0f)));
  // The ribbon reaches half its width past the points in whatever way it faces.
  out.min -= Vec3(width * 0.5f);
  out.max += Vec3(width * 0.5f);
  return true;
}

void LineRenderer::draw(FrameBuilder& builder) {
  // The buffer is borrowed from the builder to save an allocation per draw, so leftovers are
  // cleared first.
  std::vector<glm::vec3>& points = builder.pointScratch();
  points.clear();
  for (const Vec3& p : positions)
    points.push_back(useWorldSpace ? p : Vec3(model() * Vec4(p, 1.0f)));
  builder.frame().addLine(points, width, color, loop, static_cast<std::uint32_t>(object().layer()));
}

}  // namespace kv
