/*
 * Maintains the parent-child tree and derives world matrices and rotations from local values on
 * demand. Setters mark a subtree dirty, and localToWorld recomputes a node after bringing its
 * ancestors up to date. World-space setters convert through the parent and end in the local ones.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace kv {

void Transform::markDirty() {
  hasChanged_ = true;
  // A dirty node has only dirty descendants, so the walk can stop here; localToWorld keeps this
  // true by cleaning the parent before the child.
  if (dirty_) return;
  dirty_ = true;
  for (Transform* child : children_) child->markDirty();
}

void Transform::setLocalPosition(const Vec3& position) {
  localPosition_ = position;
  markDirty();
}

void Transform::setLocalRotation(const Quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  markDirty();
}

void Transform::setLocalScale(const Vec3& scale) {
  localScale_ = scale;
  markDirty();
}

const Mat4& Transform::localToWorld() const {
  if (dirty_) {
    const Mat4 local = composeTrs(localPosition_, localRotation_, localScale_);
    if (parent_) {
      localToWorld_ = parent_->localToWorld() * local;
      worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
      localToWorld_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return localToWorld_;
}

Mat4 Transform::worldToLocal() const {
  return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
  return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
  localToWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  const Mat4& m = localToWorld();
  // Column lengths carry no sign, so a local scale of -2 on a root reads as 2.
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Transform::setPosition(const Vec3& position) {
  setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(position, 1.0f)) : position);
}

void Transform::setRotation(const Quat& rotation) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::setPositionAndRotation(const Vec3& position, const Quat& rotation) {
  setPosition(position);
  setRotation(rotation);
}

// Turns the object in place: the world-space turn is multiplied on the left and the position is
// untouched. The axis must not be zero, since it is normalized.
void Transform::rotateAround(const Vec3& worldAxis, float degrees) {
  setRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(worldAxis)) * rotation());
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

// Counts a transform as its own child, which lets setParent refuse itself as well as its
// descendants.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->isChildOf(*this)) return;
  // World values are read while the old parent is still linked; afterwards they would be computed
  // from the new one.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  const bool wasActive = owner_.activeInHierarchy();

  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);

  if (keepWorld) {
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 gives a local scale of 3. The floor avoids
    // dividing by zero under a flattened parent.
    localScale_ = worldScale / glm::max(parentScale, Vec3(1e-12f));
    dirty_ = false;  // force the full recompute below, through the descendants too
    markDirty();
    setPosition(worldPosition);
    setRotation(worldRotation);
  } else {
    dirty_ = false;
    markDirty();
  }
  // Comes last, so the owner sees the new parent and the final transform.
  owner_.hierarchyChanged(wasActive);
}

// Follows child names separated by slashes, so "Arm/Hand" finds Hand under Arm. The first child
// with a matching name is taken without backtracking: if a second Arm holds the Hand, the result
// is null. An empty path also gives null, and a trailing slash is ignored.
Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->owner_.name().view() == segment) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

}  // namespace kv
