/*
 * Checks how a Transform turns local position, rotation and scale into world values through its
 * parents, and back again. The fixture's make() builds root objects with given local values, and
 * the tests then parent them and compare poses worked out by hand. Later tests cover reparenting,
 * world values that are cached between reads, refused cycles and the order of children.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace kv {
namespace {

void expectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Same rotation: the three axes agree.
void expectSameRotation(const Quat& actual, const Quat& expected, const char* what) {
  // Comparing turned axes instead of quaternion components matters because q and -q are the same
  // rotation with opposite signs.
  expectNear(actual * kRight, expected * kRight, what);
  expectNear(actual * kUp, expected * kUp, what);
  expectNear(actual * kForward, expected * kForward, what);
}

struct Transforms : ::testing::Test {
  // The new object has no parent, so the local values set here are its world values too until a
  // test parents it. Scale is uniform.
  SceneObject* make(const char* name, const Vec3& position, const Vec3& euler, float scale) {
    SceneObject* object = world.createObject(name);
    object->transform().setLocalPosition(position);
    object->transform().setLocalEulerAngles(euler);
    object->transform().setLocalScale(Vec3(scale));
    return object;
  }
  // Each test gets a fresh world, but inside a looping test the objects pile up under repeated
  // names such as "P". The tests therefore hold on to pointers instead of looking objects up.
  World world;
};

// World pose of a child = parent translation * rotation * scale applied to the local pose.
TEST_F(Transforms, WorldValuesComposeThroughParents) {
  struct Case {
    const char* name;
    Vec3 parentPosition, parentEuler;
    float parentScale;
    Vec3 childPosition, childEuler;
    float childScale;
    Vec3 worldPosition, worldEuler;
    float worldScale;
  };
  // In "turned and scaled", the child's (1, 0, 0) is doubled to (2, 0, 0), the 90 degree yaw turns
  // that to (0, 0, -2), and adding the parent's (1, 2, 3) gives (1, 2, 1).
  const Case cases[] = {
      {"unrotated", {1, 2, 3}, {0, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, 1, {2, 2, 3}, {0, 0, 0}, 1},
      {"turned to +x", {1, 2, 3}, {0, 90, 0}, 1, {0, 0, 1}, {0, 0, 0}, 1, {2, 2, 3}, {0, 90, 0}, 1},
      {"turned and scaled",
       {1, 2, 3},
       {0, 90, 0},
       2,
       {1, 0, 0},
       {0, 90, 0},
       1,
       {1, 2, 1},
       {0, 180, 0},
       2},
      {"pitched down",
       {0, 0, 0},
       {90, 0, 0},
       1,
       {0, 0, 2},
       {0, 0, 0},
       3,
       {0, -2, 0},
       {90, 0, 0},
       3},
      {"rolled", {0, 0, 0}, {0, 0, 90}, 0.5f, {4, 0, 0}, {0, 0, 0}, 1, {0, 2, 0}, {0, 0, 90}, 0.5f},
  };
  for (const Case& c : cases) {
    SceneObject* parent = make("P", c.parentPosition, c.parentEuler, c.parentScale);
    SceneObject* child = make("C", c.childPosition, c.childEuler, c.childScale);
    // Passing false keeps the local values as made, so the parent's pose is applied on top of
    // them.
    child->transform().setParent(&parent->transform(), false);
    const Transform& t = child->transform();
    expectNear(t.position(), c.worldPosition, c.name);
    expectSameRotation(t.rotation(), eulerToQuat(c.worldEuler), c.name);
    expectNear(t.lossyScale(), Vec3(c.worldScale), c.name);
    expectNear(t.transformPoint({0, 0, 0}), c.worldPosition, c.name);
    // Going out to world space and back must return the same point, which covers the inverse for
    // each rotation and scale in the table.
    expectNear(t.inverseTransformPoint(t.transformPoint({1, 2, 3})), {1, 2, 3}, c.name);
    expectNear(t.forward(), t.rotation() * kForward, c.name);
    // Local values read back as set.
    expectNear(t.localPosition(), c.childPosition, c.name);
    expectNear(t.localScale(), Vec3(c.childScale), c.name);
  }
}

TEST_F(Transforms, SettingWorldValuesUnderAParentSolvesTheLocalOnes) {
  SceneObject* parent = make("P", {1, 2, 3}, {0, 90, 0}, 2);
  SceneObject* child = make("C", {0, 0, 0}, {0, 0, 0}, 1);
  child->transform().setParent(&parent->transform(), false);
  child->transform().setPosition({1, 2, 1});
  // The offset from the parent is (0, 0, -2). Undoing the yaw gives (2, 0, 0), and dividing by the
  // parent's scale of 2 gives (1, 0, 0).
  expectNear(child->transform().localPosition(), {1, 0, 0}, "local position");
  child->transform().setRotation(eulerToQuat({0, 180, 0}));
  expectSameRotation(child->transform().localRotation(), eulerToQuat({0, 90, 0}), "rotation");
  // The step is one world unit: the parent's scale of 2 does not stretch it. Both turns are about
  // y, so up is the same in local and world axes.
  child->transform().translate({0, 1, 0});
  expectNear(child->transform().position(), {1, 3, 1}, "translate");
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  for (bool keepWorld : {true, false}) {
    SCOPED_TRACE(keepWorld ? "keep world" : "keep local");
    SceneObject* parent = make("P", {5, 0, 0}, {0, 90, 0}, 2);
    SceneObject* child = make("C", {1, 1, 1}, {0, 0, 90}, 1);
    // Copied by value before the parent changes, so that the later comparison is against the old
    // pose.
    const Vec3 worldBefore = child->transform().position();
    const Quat rotationBefore = child->transform().rotation();
    child->transform().setParent(&parent->transform(), keepWorld);
    const Transform& t = child->transform();
    if (keepWorld) {
      expectNear(t.position(), worldBefore, "position");
      expectSameRotation(t.rotation(), rotationBefore, "rotation");
      // The parent's scale is 2, so keeping a world scale of 1 means the child's local scale has
      // to become 0.5.
      expectNear(t.lossyScale(), Vec3(1.0f), "scale");
    } else {
      expectNear(t.localPosition(), {1, 1, 1}, "local position");
      // The local (1, 1, 1) doubles to (2, 2, 2), the yaw turns it to (2, 2, -2), and the parent's
      // x of 5 gives (7, 2, -2).
      expectNear(t.position(), {7, 2, -2}, "moved with the parent");
      expectNear(t.lossyScale(), Vec3(2.0f), "scaled with the parent");
    }
    // And back to the root, keeping the world pose.
    const Vec3 worldNow = t.position();
    child->transform().setParent(nullptr, true);
    expectNear(t.position(), worldNow, "back at the root");
    EXPECT_EQ(t.parent(), nullptr);
  }
}

TEST_F(Transforms, CachedWorldValuesFollowEveryAncestor) {
  SceneObject* root = make("Root", {0, 0, 0}, {0, 0, 0}, 1);
  SceneObject* middle = make("Middle", {0, 1, 0}, {0, 0, 0}, 1);
  SceneObject* leaf = make("Leaf", {0, 0, 1}, {0, 0, 0}, 1);
  middle->transform().setParent(&root->transform(), false);
  leaf->transform().setParent(&middle->transform(), false);
  // This read also fills the cached values, so the move that follows has something old to replace.
  expectNear(leaf->transform().position(), {0, 1, 1}, "before");
  root->transform().setLocalPosition({10, 0, 0});
  expectNear(leaf->transform().position(), {10, 1, 1}, "root moved");
  // Read the middle only, then move the root again: the leaf must not keep a stale value.
  expectNear(middle->transform().position(), {10, 1, 0}, "middle");
  root->transform().setLocalEulerAngles({0, 90, 0});
  // The leaf's offset from the root, (0, 1, 1), turns to (1, 1, 0) and is added to (10, 0, 0).
  expectNear(leaf->transform().position(), {11, 1, 0}, "root turned");
  leaf->transform().setParent(&root->transform(), false);
  // Without the middle's y offset only the local (0, 0, 1) is left, which the root's yaw turns to
  // (1, 0, 0).
  expectNear(leaf->transform().position(), {11, 0, 0}, "leaf moved up a level");
}

TEST_F(Transforms, RefusesToParentUnderItsOwnDescendant) {
  SceneObject* a = make("A", {0, 0, 0}, {0, 0, 0}, 1);
  SceneObject* b = make("B", {0, 0, 0}, {0, 0, 0}, 1);
  b->transform().setParent(&a->transform());
  // Accepting this would close a loop, and a walk up the parents, as root() needs, would have no
  // end. The call must change nothing, including b's existing link.
  a->transform().setParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  a->transform().setParent(&a->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().parent(), &a->transform());
  EXPECT_TRUE(b->transform().isChildOf(a->transform()));
  EXPECT_EQ(b->transform().root(), &a->transform());
}

TEST_F(Transforms, ChildrenKeepTheirOrder) {
  SceneObject* parent = make("P", {0, 0, 0}, {0, 0, 0}, 1);
  SceneObject* first = make("First", {0, 0, 0}, {0, 0, 0}, 1);
  SceneObject* second = make("Second", {0, 0, 0}, {0, 0, 0}, 1);
  SceneObject* third = make("Third", {0, 0, 0}, {0, 0, 0}, 1);
  for (SceneObject* o : {first, second, third}) o->transform().setParent(&parent->transform());
  second->transform().setParent(nullptr);
  // Rejoining puts a child at the end instead of back in its old place, so the order becomes
  // First, Third, Second.
  second->transform().setParent(&parent->transform());
  ASSERT_EQ(parent->transform().childCount(), 3u);
  EXPECT_EQ(parent->transform().child(0), &first->transform());
  EXPECT_EQ(parent->transform().child(1), &third->transform());
  EXPECT_EQ(parent->transform().child(2), &second->transform());
  EXPECT_EQ(second->transform().siblingIndex(), 2);
}

}  // namespace
}  // namespace kv
