#pragma once

#include <string_view>
#include <vector>

#include "engine/core/FramePoolAllocator.h"
#include "engine/math/Math.h"

namespace kv {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, with the world
// values derived and cached. Children are kept in order; the order is the one lookups and
// hierarchy passes follow.
class Transform {
 public:
  using ChildList = std::vector<Transform*, FramePoolAllocator<Transform*>>;

  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
  void setLocalPosition(const Vec3& position);
  void setLocalRotation(const Quat& rotation);
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }
  void setLocalScale(const Vec3& scale);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return quatToEuler(rotation()); }
  // World scale as far as a scale can be read from a possibly skewed matrix.
  Vec3 lossyScale() const;
  void setPosition(const Vec3& position);
  void setRotation(const Quat& rotation);
  void setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }
  void setPositionAndRotation(const Vec3& position, const Quat& rotation);

  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 forward() const { return rotation() * kForward; }

  void translate(const Vec3& worldOffset) { setPosition(position() + worldOffset); }
  // Rotates about an axis given in world space through the object's own position.
  void rotateAround(const Vec3& worldAxis, float degrees);

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

  Transform* parent() const { return parent_; }
  // Re-parents; with keepWorld the world pose stays as it was, otherwise the local values do.
  // A null parent makes the object a root. Parenting under a descendant is refused.
  void setParent(Transform* parent, bool keepWorld = true);
  const ChildList& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t index) const { return children_[index]; }
  int siblingIndex() const;
  Transform* root();
  bool isChildOf(const Transform& ancestor) const;

  // Direct child by name, or a path "A/B/C" of names below this transform. Inactive children
  // are found too. Null when nothing matches.
  Transform* find(std::string_view path) const;

  // Set whenever the local or world pose changes; systems that mirror poses clear it.
  bool hasChanged() const { return hasChanged_; }
  void clearChanged() { hasChanged_ = false; }

 private:
  void markDirty();
  void detachFromParent();

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  ChildList children_;

  Vec3 localPosition_{0.0f};
  Quat localRotation_ = kIdentityRotation;
  Vec3 localScale_{1.0f};

  // World values, recomputed on demand. Invariant: a dirty transform has only dirty
  // descendants, so marking can stop at a node that is already dirty.
  mutable Mat4 localToWorld_{1.0f};
  mutable Quat worldRotation_ = kIdentityRotation;
  mutable bool dirty_ = false;
  bool hasChanged_ = true;
};

}  // namespace kv
