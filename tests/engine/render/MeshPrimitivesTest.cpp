/*
 * Checks generated meshes by their geometry instead of by stored vertex lists. closedShapes()
 * supplies a table of solids with known volumes and bounds, and two tests walk it: one for closed
 * surfaces, outward faces and size, the other for flat normals. The helpers work on raw MeshData,
 * with corners matched by position because flat shading gives each face its own vertices. Later
 * tests cover open shapes, merging parts with MeshBuilder, the refusal of bad data by Mesh, and
 * transformed bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshPrimitives.h"

namespace kv::render {
namespace {

using Key = std::tuple<long, long, long>;

// Rounds to steps of 1e-4, so corners that differ only by float error get the same key: 0.5 and
// 0.500001 both become 5000. The box test also uses it to group normals.
Key weld(const glm::vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Every edge a->b of a closed, consistently wound surface is matched by exactly one b->a.
bool closedAndConsistent(const MeshData& m, std::string& why) {
  // Two triangles that share an edge run along it in opposite directions when both are wound the
  // same way. A hole leaves an edge with no reverse, and a flipped triangle repeats its
  // neighbour's direction, giving a count of 2 and a reverse of 0.
  std::map<std::pair<Key, Key>, int> directed;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      const Key a = weld(m.positions[m.indices[i + static_cast<size_t>(k)]]);
      // The remainder closes the loop: for k = 2 the edge runs from the third corner back to the
      // first.
      const Key b = weld(m.positions[m.indices[i + static_cast<size_t>((k + 1) % 3)]]);
      ++directed[{a, b}];
    }
  }
  for (const auto& [edge, count] : directed) {
    const auto reverse = directed.find({edge.second, edge.first});
    const int back = reverse == directed.end() ? 0 : reverse->second;
    if (count != 1 || back != 1) {
      why = "edge used " + std::to_string(count) + " times, reverse " + std::to_string(back);
      return false;
    }
  }
  return true;
}

// Divergence theorem: positive only when the faces point outwards.
float signedVolume(const MeshData& m) {
  float volume = 0.0f;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3& a = m.positions[m.indices[i]];
    const glm::vec3& b = m.positions[m.indices[i + 1]];
    const glm::vec3& c = m.positions[m.indices[i + 2]];
    // This is the signed volume of the tetrahedron between the triangle and the origin. Parts
    // outside the solid are added by one face and taken away by another, so the origin need not
    // lie inside.
    volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
  }
  return volume;
}

// One solid with the values it is checked against. A negative expectedVolume means that no exact
// volume is compared.
struct ShapeCase {
  std::string name;
  MeshData mesh;
  float expectedVolume;
  float volumeTolerance;  // relative: facets make curved shapes smaller than the ideal
  glm::vec3 expectedMin;
  glm::vec3 expectedMax;
};

// The meshes are built anew on each call and held by value, so a caller must keep the returned
// vector while it uses them.
std::vector<ShapeCase> closedShapes() {
  const float pi = std::numbers::pi_v<float>;
  // An L-shaped (concave) profile checks that the caps are triangulated inside the outline.
  const std::vector<glm::vec2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  // Clockwise on purpose: extrude must accept either winding.
  const std::vector<glm::vec2> ellClockwise(ell.rbegin(), ell.rend());
  // The less obvious volumes: the cone is pi * 1 * 3 / 3 = pi; the capsule's height of 3 includes
  // its two caps of 0.5, leaving a cylinder of 2; the wedge is half of its 2 x 2 x 2 box; the L
  // has an area of 2 + 2 and a depth of 1. The vase's profile starts and ends on the axis, which
  // closes it without caps.
  return {
      {"box", primitives::box({2, 3, 4}), 24.0f, 1e-4f, {-1, -1.5f, -2}, {1, 1.5f, 2}},
      {"sphere",
       primitives::sphere(1.0f, 24, 16),
       4.0f / 3.0f * pi,
       0.05f,
       {-1, -1, -1},
       {1, 1, 1}},
      {"cylinder", primitives::cylinder(1.0f, 2.0f, 32), 2.0f * pi, 0.02f, {-1, -1, -1}, {1, 1, 1}},
      {"cone", primitives::cone(1.0f, 3.0f, 32), pi, 0.02f, {-1, -1.5f, -1}, {1, 1.5f, 1}},
      {"capsule",
       primitives::capsule(0.5f, 3.0f, 24, 8),
       pi * 0.25f * 2.0f + 4.0f / 3.0f * pi * 0.125f,
       0.04f,
       {-0.5f, -1.5f, -0.5f},
       {0.5f, 1.5f, 0.5f}},
      {"wedge", primitives::wedge({2, 2, 2}), 4.0f, 1e-4f, {-1, -1, -1}, {1, 1, 1}},
      {"torus",
       primitives::torus(2.0f, 0.5f, 48, 16),
       2.0f * pi * pi * 2.0f * 0.25f,
       0.04f,
       {-2.5f, -0.5f, -2.5f},
       {2.5f, 0.5f, 2.5f}},
      {"extruded L", primitives::extrude(ell, 1.0f), 4.0f, 1e-4f, {0, 0, -0.5f}, {2, 3, 0.5f}},
      {"extruded clockwise L",
       primitives::extrude(ellClockwise, 1.0f),
       4.0f,
       1e-4f,
       {0, 0, -0.5f},
       {2, 3, 0.5f}},
      {"lathed vase",
       primitives::lathe({{0, 0}, {1, 0}, {0.5f, 1}, {0.8f, 2}, {0, 2}}, 16),
       -1.0f,
       0.0f,
       {-1, 0, -1},
       {1, 2, 1}},
  };
}

TEST(MeshPrimitivesTest, ClosedShapesAreWatertightOutwardAndBounded) {
  for (const ShapeCase& shape : closedShapes()) {
    SCOPED_TRACE(shape.name);
    const Mesh mesh(shape.mesh, shape.name);
    ASSERT_GT(mesh.vertexCount(), 0u);
    std::string why;
    EXPECT_TRUE(closedAndConsistent(shape.mesh, why)) << why;
    // The sum is a true volume only for a closed surface, so a failure of the check above can make
    // this one fail too.
    const float volume = signedVolume(shape.mesh);
    EXPECT_GT(volume, 0.0f) << "faces point inwards";
    // The vase passes -1 here, so only the sign of its volume and its bounds are tested.
    if (shape.expectedVolume > 0.0f) {
      EXPECT_NEAR(volume, shape.expectedVolume, shape.expectedVolume * shape.volumeTolerance);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh.bounds().min[axis], shape.expectedMin[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(mesh.bounds().max[axis], shape.expectedMax[axis], 1e-4f) << "axis " << axis;
    }
  }
}

TEST(MeshPrimitivesTest, NormalsAreFlatUnitFaceNormals) {
  for (const ShapeCase& shape : closedShapes()) {
    SCOPED_TRACE(shape.name);
    const MeshData& m = shape.mesh;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const glm::vec3& a = m.positions[m.indices[i]];
      // The cross product takes its direction from the winding, so the comparison below also
      // catches a normal that points to the back of its triangle.
      const glm::vec3 face = glm::normalize(
          glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a));
      for (size_t k = 0; k < 3; ++k) {
        const glm::vec3& n = m.normals[m.indices[i + k]];
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // A dot product above 0.9999 allows less than one degree between the two unit vectors.
        ASSERT_GT(glm::dot(n, face), 0.9999f) << "triangle " << i / 3;
      }
    }
  }
}

TEST(MeshPrimitivesTest, BoxHasSixOutwardAxisFaces) {
  const MeshData box = primitives::box({1, 2, 3});
  std::map<Key, int> cornersPerNormal;
  for (size_t v = 0; v < box.positions.size(); ++v) {
    const glm::vec3& n = box.normals[v];
    ++cornersPerNormal[weld(n)];
    // The box is centred on the origin, so an outward normal has a positive dot product with every
    // corner of its face.
    EXPECT_GT(glm::dot(n, box.positions[v]), 0.0f) << "normal points into the box";
    // For a unit vector this sum is 1 only along an axis; (0.6, 0.8, 0) would give 1.4.
    EXPECT_NEAR(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f, 1e-6f) << "not axis-aligned";
  }
  ASSERT_EQ(cornersPerNormal.size(), 6u);
  // Each face has two triangles that share no vertices, hence six corners for each normal and 36
  // in all.
  for (const auto& [normal, corners] : cornersPerNormal) EXPECT_EQ(corners, 6);
}

TEST(MeshPrimitivesTest, OpenShapesFaceTheirDocumentedWay) {
  const struct {
    std::string name;
    MeshData mesh;
    glm::vec3 normal;
  } cases[] = {{"plane", primitives::plane(2, 3), {0, 1, 0}},
               {"quad", primitives::quad(2, 3), {0, 0, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.mesh.indices.size(), 6u);
    for (const glm::vec3& n : c.mesh.normals) EXPECT_GT(glm::dot(n, c.normal), 0.9999f);
  }
}

TEST(MeshBuilderTest, PartsKeepTheirMaterialAndStayOutwardUnderAnyTransform) {
  MeshBuilder builder;
  const MeshData hull = primitives::box({2, 1, 1});
  const MeshData fin = primitives::wedge({1, 1, 0.2f});
  builder.append(hull, glm::mat4(1.0f), 0);
  // A mirrored copy (negative scale) must still point outwards.
  const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {0, 1, 0}), {-1, 1, 1});
  // Mirroring reverses the winding, so the builder has to turn the triangles back. The scale
  // applies first and then the move, which puts the fin at y 0.5 to 1.5, on top of the hull.
  builder.append(fin, mirrored, 2);
  const Mesh ship(builder.build(), "ship");

  ASSERT_EQ(ship.submeshCount(), 3u);  // material 1 unused but keeps its slot
  EXPECT_EQ(ship.submesh(0).indexCount, hull.indices.size());
  EXPECT_EQ(ship.submesh(1).indexCount, 0u);
  EXPECT_EQ(ship.submesh(2).indexCount, fin.indices.size());
  // The hull is 2 and the fin 1 * 1 * 0.2 / 2 = 0.1. A fin turned inside out would give 1.9.
  EXPECT_NEAR(signedVolume(ship.data()), 2.0f + 0.1f, 1e-4f);
  EXPECT_NEAR(ship.bounds().max.y, 1.5f, 1e-5f);
}

TEST(MeshTest, RejectsGeometryThatWouldReadPastItsVertices) {
  Mesh mesh(primitives::box({1, 1, 1}), "crate");
  const uint64_t revision = mesh.revision();
  MeshData broken = primitives::box({1, 1, 1});
  broken.indices.back() = 9999;
  // A refused assign leaves the mesh as it was: the same revision and the crate's 36 indices.
  EXPECT_FALSE(mesh.assign(broken));
  EXPECT_EQ(mesh.revision(), revision);
  EXPECT_EQ(mesh.data().indices.size(), 36u);

  MeshData missingNormals = primitives::box({1, 1, 1});
  // Every position needs its own normal; here there are 36 positions and 35 normals.
  missingNormals.normals.pop_back();
  EXPECT_FALSE(mesh.assign(missingNormals));
}

TEST(AabbTest, WorldBoundsFollowRotationScaleAndTranslation) {
  const Mesh mesh(primitives::box({2, 2, 2}), "cube");
  // The calls multiply on the right, so a point is scaled first, then rotated, then moved. The
  // cube becomes 2 x 4 across, and turned by 45 degrees it reaches (1 + 2) / sqrt(2) = 2.12 to
  // each side of x = 10.
  glm::mat4 model = glm::translate(glm::mat4(1.0f), {10, 0, 0});
  model = glm::rotate(model, glm::radians(45.0f), {0, 0, 1});
  model = glm::scale(model, {1, 2, 1});
  const Aabb world = mesh.worldBounds(model);
  // The tightest box around the eight transformed corners.
  Aabb expected;
  for (const glm::vec3& p : mesh.data().positions)
    expected.grow(glm::vec3(model * glm::vec4(p, 1)));
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(world.min[axis], expected.min[axis], 1e-5f);
    EXPECT_NEAR(world.max[axis], expected.max[axis], 1e-5f);
  }
  // An empty box has no corners to transform, so it must stay empty whatever the matrix.
  EXPECT_TRUE(Aabb{}.transformed(model).empty());
}

}  // namespace
}  // namespace kv::render
