#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/Mesh.h"

// Flat-shaded shapes the game's art is assembled from. Every shape is centred on the origin,
// closed unless it is a plane or quad, and has its faces pointing outwards; combine them with
// MeshBuilder::append to make ships, enemies and props.
namespace kv::render::primitives {

MeshData box(const glm::vec3& size);
// Latitude rings and longitude segments; the low counts are the faceted look.
MeshData sphere(float radius, int segments = 12, int rings = 8);
// Axis along y.
MeshData cylinder(float radius, float height, int segments = 12);
// Base at -height/2, apex at +height/2.
MeshData cone(float radius, float height, int segments = 12);
// Total height including both caps (clamped to at least 2 * radius); axis along y.
MeshData capsule(float radius, float height, int segments = 12, int capRings = 3);
// In the xz plane facing +y, uv 0..1 across it.
MeshData plane(float width, float depth);
// In the xy plane facing -z, towards an unrotated camera.
MeshData quad(float width, float height);
// A ramp: full size at the bottom (y = -h/2) and at the back (x = -w/2), sloping down to the
// front edge at +x.
MeshData wedge(const glm::vec3& size);
// Ring in the xz plane around the y axis.
MeshData torus(float majorRadius, float minorRadius, int majorSegments = 16, int minorSegments = 8);
// A simple polygon in the xy plane (either winding, concave allowed) extruded along z.
MeshData extrude(const std::vector<glm::vec2>& profile, float depth);
// Revolves a profile of (radius, height) points around the y axis, listed so that the solid
// lies on the left of the walk (bottom to top along the outside). A profile that starts and
// ends on the axis, or that returns to its first point, gives a closed solid.
MeshData lathe(const std::vector<glm::vec2>& profile, int segments = 12);

}  // namespace kv::render::primitives
