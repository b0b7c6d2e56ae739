/*
 * Checks that a world's objects stay in creation order while others are destroyed, moved to the
 * surviving scene or added. Both tests drive a World directly: they call destroy, let endFrame
 * finish the removal, and read the remaining names back through forEachObject.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace kv {
namespace {

std::vector<std::string> namesInLookupOrder(const World& world) {
  std::vector<std::string> names;
  world.forEachObject(
      [&names](const SceneObject& object) { names.push_back(object.name().str()); });
  return names;
}

struct DestroyCase {
  const char* label;
  std::vector<std::vector<int>> frames;  // objects destroyed in each frame, by creation index
  std::vector<std::string> survivors;
};

// Destroying takes an object out of its scene's list by the place it keeps there; the places
// must follow the list as earlier frames squeeze it.
TEST(Scene, DestroyedObjectsLeaveAndTheRestKeepCreationOrder) {
  const std::vector<DestroyCase> cases = {
      {"one from the middle", {{2}}, {"O0", "O1", "O3", "O4", "O5"}},
      {"after earlier frames moved the rest", {{0}, {5}, {1}}, {"O2", "O3", "O4"}},
      {"all but the last, one a frame", {{0}, {1}, {2}, {3}, {4}}, {"O5"}},
      {"both ends, then the middle", {{0, 5}, {2, 3}}, {"O1", "O4"}},
      {"everything at once", {{5, 4, 3, 2, 1, 0}}, {}},
  };
  for (const DestroyCase& c : cases) {
    SCOPED_TRACE(c.label);
    World world;
    // The Refs stay at their creation index while the world's own list shrinks, so a case can go
    // on naming objects by 0 to 5. Destroying 0, then 5, then 1 leaves O2, O3 and O4.
    std::vector<Ref<SceneObject>> objects;
    for (int i = 0; i < 6; ++i) objects.emplace_back(world.createObject("O" + std::to_string(i)));
    for (const std::vector<int>& frame : c.frames) {
      for (int index : frame) world.destroy(objects[static_cast<std::size_t>(index)].get());
      world.endFrame();
    }
    EXPECT_EQ(namesInLookupOrder(world), c.survivors);
  }
}

TEST(Scene, ObjectsMovedToTheSurvivingSceneOrMadeLaterLeaveCleanly) {
  World world;
  SceneObject* first = world.createObject("First");
  SceneObject* kept = world.createObject("Kept");
  world.destroy(first);
  // Removing First moves Kept up a place before it changes scenes. A place left over from the old
  // list would make the second endFrame take out the wrong object.
  world.endFrame();
  world.dontDestroyOnLoad(*kept);
  SceneObject* later = world.createObject("Later");
  SceneObject* other = world.createObject("Other");
  world.destroy(kept);
  world.destroy(later);
  world.endFrame();
  EXPECT_EQ(namesInLookupOrder(world), std::vector<std::string>{"Other"});
  EXPECT_EQ(world.find("Other"), other);
}

}  // namespace
}  // namespace kv
