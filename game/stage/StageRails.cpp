/*
 * Finds the screen rows covered by the stage's two rails by projecting every corner of the rail
 * submeshes through the camera. Corners are sorted by side in world space, and the two spans are
 * put in screen order at the end.
 */
#include "game/stage/StageRails.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace game {

void StageRails::describe(kv::FieldList& fields) {
  fields.KV_FIELD(materials);
}

std::array<ScreenSpan, 2> StageRails::onScreen(const kv::Camera& camera) const {
  // The spans start inverted, so the first corner sets both ends and a span without corners stays
  // recognisably empty.
  std::array<ScreenSpan, 2> rails{ScreenSpan{1e30f, -1e30f}, ScreenSpan{1e30f, -1e30f}};
  const auto* filter = getComponent<kv::MeshFilter>();
  const kv::render::Mesh* mesh = filter ? filter->mesh() : nullptr;
  if (!mesh) return rails;
  const kv::render::MeshData& data = mesh->data();
  const kv::Mat4& toWorld = transform().localToWorld();
  // The rails run along the stage's length (x), one each side of its middle across (z).
  const float middle = mesh->worldBounds(toWorld).center().z;
  for (const int material : materials) {
    // A material number serves as the submesh index too; numbers the mesh does not have are
    // skipped.
    if (material < 0 || static_cast<std::size_t>(material) >= mesh->submeshCount()) continue;
    const kv::render::Submesh& part = mesh->submesh(static_cast<std::size_t>(material));
    for (std::uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i) {
      const kv::Vec3 corner(toWorld * kv::Vec4(data.positions[data.indices[i]], 1.0f));
      const float row = camera.worldToScreenPoint(corner).y;
      ScreenSpan& rail = rails[corner.z > middle ? 0 : 1];
      rail.low = std::min(rail.low, row);
      rail.high = std::max(rail.high, row);
    }
  }
  // Which side lies higher on the screen depends on the camera, so the order can only be settled
  // after projection.
  if (rails[0].low < rails[1].low) std::swap(rails[0], rails[1]);
  return rails;
}

}  // namespace game
