#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

namespace kv::physics {

// A body's solid colliders as one compound shape. Without children Bullet's compound reports an
// inverted, astronomically large box, which the world treats as an overflow and stops updating;
// an empty body is a point at its origin instead.
class BodyShape : public btCompoundShape {
 public:
  // No child tree: bodies have few colliders, and walking the tree allocates on every ray test.
  BodyShape() : btCompoundShape(false) {}

  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    if (getNumChildShapes() == 0) {
      aabbMin = t.getOrigin();
      aabbMax = t.getOrigin();
      return;
    }
    btCompoundShape::getAabb(t, aabbMin, aabbMax);
  }
};

}  // namespace kv::physics
