#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>
#include <glm/mat3x3.hpp>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/render/FrameBuilder.h"

namespace kv {
namespace {

// What a baked mesh is made of: the source mesh and each part's pose and material.
struct BakeKey {
  std::uint64_t source = 0;
  std::uint64_t revision = 0;
  std::vector<float> poses;
  std::vector<std::uint32_t> materials;
  bool operator==(const BakeKey&) const = default;
};

struct BakeKeyHash {
  std::size_t operator()(const BakeKey& key) const {
    std::uint64_t hash = 1469598103934665603ull ^ key.source ^ (key.revision << 32);
    auto mix = [&hash](const void* bytes, std::size_t size) {
      const auto* p = static_cast<const unsigned char*>(bytes);
      for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    };
    mix(key.poses.data(), key.poses.size() * sizeof(float));
    mix(key.materials.data(), key.materials.size() * sizeof(std::uint32_t));
    return static_cast<std::size_t>(hash);
  }
};

// Baked meshes of parts that stand still, shared by every renderer that bakes the same parts
// the same way. Entries die with the last renderer using them and are swept as new ones come.
class SharedBakes {
 public:
  std::shared_ptr<const render::Mesh> find(const BakeKey& key) {
    auto found = bakes_.find(key);
    return found == bakes_.end() ? nullptr : found->second.lock();
  }
  void add(BakeKey key, const std::shared_ptr<const render::Mesh>& mesh) {
    if (++additions_ % 64 == 0)
      std::erase_if(bakes_, [](auto& entry) { return entry.second.expired(); });
    bakes_[std::move(key)] = mesh;
  }

 private:
  std::unordered_map<BakeKey, std::weak_ptr<const render::Mesh>, BakeKeyHash> bakes_;
  std::size_t additions_ = 0;
};

SharedBakes& sharedBakes() {
  static SharedBakes bakes;
  return bakes;
}

// A part whose bone is gone has this pose and is left out.
const Mat4 kGone{0.0f};

void bakeInto(render::MeshData& out, const render::MeshData& source, std::span<const Mat4> poses,
              auto&& materialOf, std::size_t materialCount) {
  const std::span<const render::Submesh> parts(source.submeshes.data(), poses.size());
  out.positions.clear();
  out.normals.clear();
  out.uvs.clear();
  out.indices.clear();
  out.submeshes.clear();
  for (std::uint32_t material = 0; material < materialCount; ++material) {
    const auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
    for (std::size_t part = 0; part < parts.size(); ++part) {
      if (materialOf(part) != material || poses[part] == kGone) continue;
      const Mat4& pose = poses[part];
      const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(pose)));
      const render::Submesh& range = parts[part];
      const auto base = static_cast<std::uint32_t>(out.positions.size());
      // A part's vertices are those its indices use: copy that span once, in order.
      std::uint32_t low = UINT32_MAX, high = 0;
      for (std::uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; ++i) {
        low = std::min(low, source.indices[i]);
        high = std::max(high, source.indices[i]);
      }
      if (low > high) continue;
      for (std::uint32_t v = low; v <= high; ++v) {
        out.positions.push_back(Vec3(pose * glm::vec4(source.positions[v], 1.0f)));
        const Vec3 normal = turn * source.normals[v];
        const float length = glm::length(normal);
        out.normals.push_back(length > 0.0f ? normal / length : normal);
        out.uvs.push_back(source.uvs[v]);
      }
      for (std::uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; ++i) {
        out.indices.push_back(base + source.indices[i] - low);
      }
    }
    out.submeshes.push_back(
        {firstIndex, static_cast<std::uint32_t>(out.indices.size()) - firstIndex});
  }
}

// The pose of `bone` in the space of `root`. Built from the local transforms in between, so it
// stays exactly the same while only the root moves (an inverse of the root's world matrix
// would differ in its last bits from frame to frame and bake the parts again every time).
Mat4 poseUnder(const Transform& bone, const Transform& root, const Mat4& rootModel) {
  Mat4 pose(1.0f);
  for (const Transform* at = &bone; at; at = at->parent()) {
    if (at == &root) return pose;
    pose = composeTrs(at->localPosition(), at->localRotation(), at->localScale()) * pose;
  }
  return glm::inverse(rootModel) * bone.localToWorld();  // not under the root
}

}  // namespace

void SkinnedMeshRenderer::describe(FieldList& fields) {
  Renderer::describe(fields);
  fields.add<&SkinnedMeshRenderer::mesh_>("mesh").add<&SkinnedMeshRenderer::bones_>("bones");
}

void SkinnedMeshRenderer::setParts(std::shared_ptr<const render::Mesh> mesh,
                                   std::span<Transform* const> bones,
                                   std::span<const std::uint32_t> partMaterials) {
  mesh_ = std::move(mesh);
  bones_.clear();
  for (Transform* bone : bones) bones_.emplace_back(bone ? &bone->object() : nullptr);
  partMaterials_.assign(partMaterials.begin(), partMaterials.end());
  baked_.reset();
  ownBaked_.reset();
  bakedPoses_.clear();
}

std::uint32_t SkinnedMeshRenderer::partMaterial(std::size_t part) const {
  if (part < partMaterials_.size()) return partMaterials_[part];
  const std::size_t last = materials().empty() ? 0 : materials().size() - 1;
  return static_cast<std::uint32_t>(std::min(part, last));
}

bool SkinnedMeshRenderer::measurePoses(const Mat4& model) const {
  const std::size_t parts = std::min(mesh_->submeshCount(), bones_.size());
  poses_.resize(parts);
  for (std::size_t i = 0; i < parts; ++i) {
    const SceneObject* bone = bones_[i].get();
    poses_[i] = bone ? poseUnder(bone->transform(), transform(), model) : kGone;
  }
  return !baked_ || poses_ != bakedPoses_ || bakedFrom_ != mesh_->id() ||
         bakedRevision_ != mesh_->revision() || bakedMaterials_ != materials().size();
}

void SkinnedMeshRenderer::bake() const {
  const bool firstBake = !baked_;
  const std::size_t parts = poses_.size();
  const std::size_t materialCount = std::max<std::size_t>(materials().size(), 1);
  auto materialOf = [this](std::size_t part) { return partMaterial(part); };

  bakedPoses_ = poses_;
  bakedFrom_ = mesh_->id();
  bakedRevision_ = mesh_->revision();
  bakedMaterials_ = materials().size();

  if (firstBake) {
    // Parts standing as another renderer's do share that renderer's bake.
    BakeKey key{mesh_->id(), mesh_->revision(), {}, {}};
    key.poses.resize(parts * 16);
    for (std::size_t i = 0; i < parts; ++i) {
      std::memcpy(key.poses.data() + i * 16, &poses_[i][0][0], 16 * sizeof(float));
      key.materials.push_back(partMaterial(i));
    }
    key.materials.push_back(static_cast<std::uint32_t>(materialCount));
    if (std::shared_ptr<const render::Mesh> shared = sharedBakes().find(key)) {
      baked_ = std::move(shared);
      return;
    }
    render::MeshData data;
    bakeInto(data, mesh_->data(), poses_, materialOf, materialCount);
    auto made = std::make_shared<const render::Mesh>(std::move(data), mesh_->name());
    sharedBakes().add(std::move(key), made);
    baked_ = std::move(made);
    return;
  }
  // Parts that move get a mesh of their own, rebuilt in place from reused arrays.
  if (!ownBaked_) {
    ownBaked_ = std::make_shared<render::Mesh>(render::MeshData{}, mesh_->name());
  }
  bakeInto(scratch_, mesh_->data(), poses_, materialOf, materialCount);
  ownBaked_->swapData(scratch_);
  baked_ = ownBaked_;
}

bool SkinnedMeshRenderer::computeBounds(const Mat4& model, render::Aabb& out) const {
  if (!mesh_) return false;
  if (measurePoses(model)) bake();
  if (!baked_ || baked_->vertexCount() == 0) return false;
  out = baked_->worldBounds(model);
  return true;
}

void SkinnedMeshRenderer::draw(FrameBuilder& builder) {
  if (!mesh_ || materials().empty()) return;
  if (measurePoses(model())) bake();
  if (!baked_) return;
  builder.frame().addMesh(*baked_, builder.sharedMaterials(*this), model(),
                          static_cast<std::uint32_t>(object().layer()));
}

}  // namespace kv
