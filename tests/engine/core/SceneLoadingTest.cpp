/*
 * Exercises how a World loads, adds, reloads and drops scenes, using small JSON files that SetUp
 * writes into the fixture's folder. The objects in those files carry a Recorder whose hook calls
 * become journal lines, and the tests drain them with take() before a step so that what they read
 * afterwards belongs to that step. loadSceneNow acts at once, while loadScene and
 * reloadActiveScene take effect when a frame ends. The last two tests cover objects that are
 * created from destroy hooks, first during a load and then during engine shutdown.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace kv {
namespace {

using test::journal;
using test::Lines;
using test::Recorder;

// A scene file with one object per name, each carrying a recorder labelled like the object.
std::string sceneJson(std::initializer_list<const char*> names) {
  std::string objects;
  for (const char* name : names) {
    // The comma goes in front of every object but the first, so an empty name list still gives
    // valid JSON with an empty array.
    if (!objects.empty()) objects += ",";
    // Names are pasted in without escaping, so they must not contain quotes or backslashes.
    objects += std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "Recorder", "label": ")" + name + R"("}]})";
  }
  return R"({"objects": [)" + objects + "]}";
}

struct SceneLoads : test::EngineFixture {
  void SetUp() override {
    // The scene files refer to this component only by the string "Recorder", so its type is made
    // known before a load has to resolve it.
    componentType<Recorder>();
    folder.write("scenes/A.json", sceneJson({"InA", "Keeper"}));
    folder.write("scenes/B.json", sceneJson({"InB"}));
    folder.write("scenes/C.json", sceneJson({"InC"}));
    folder.write("scenes/Extra.json", sceneJson({"InExtra"}));
    // The position in this list is the build index: A is 0, B is 1 and C is 2. Extra has a file
    // but no entry here, which is why it later reports -1.
    world().setBuildScenes({"A", "B", "C"});
  }
  // Gives null both when no object has the name and when the object carries no Recorder. Tests
  // that dereference the result load scene A first.
  Recorder* recorderOf(const char* name) {
    SceneObject* object = world().find(name);
    return object ? object->getComponent<Recorder>() : nullptr;
  }
  static bool contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// Looks up another object of its scene when it wakes, as behaviours that find "Stage" do.
class Finder : public Behaviour {
  KV_BEHAVIOUR(Finder)
 public:
  // Static because the loader and instantiate create the Finders, leaving the test no pointer to
  // them. It outlives each wake, so it has to be cleared before every use.
  static inline std::vector<std::string> found;

 private:
  void awake() override {
    SceneObject* other = world().find("Later");
    found.push_back(other ? "found" : "missing");
    SceneObject* child = world().find("LaterChild");
    found.push_back(child ? "found child" : "missing child");
  }
};

TEST_F(SceneLoads, AwakeFindsObjectsOfItsSceneThatWakeAfterIt) {
  componentType<Finder>();
  Finder::found.clear();
  // First comes before Later in the file, so both lookups succeed only if the whole tree is built
  // before the first awake runs.
  folder.write("scenes/Order.json", R"({"objects": [
      {"name": "First", "components": [{"type": "Finder"}]},
      {"name": "Later", "children": [{"name": "LaterChild"}]}]})");
  ASSERT_TRUE(world().loadSceneNow("Order"));
  EXPECT_EQ(Finder::found, (std::vector<std::string>{"found", "found child"}));
  // A copy's behaviours see the whole copied tree too.
  Finder::found.clear();
  SceneObject* original = world().createTemplateObject("Pair");
  // Adding the Finder to a template must not wake it: the list expected at the end holds just the
  // two entries of the copy.
  original->addComponent<Finder>();
  SceneObject* later = world().createTemplateObject("Later");
  later->transform().setParent(&original->transform(), false);
  // Lookup passes over inactive objects, and LaterChild goes inactive together with its parent
  // from the Order scene. The copied tree has no LaterChild of its own, hence "missing child"
  // below.
  world().find("Later")->setActive(false);  // only the copy's "Later" is active now
  world().instantiate(*original);
  EXPECT_EQ(Finder::found, (std::vector<std::string>{"found", "missing child"}));
}

TEST_F(SceneLoads, SingleLoadsReplaceAndAdditiveLoadsAdd) {
  ASSERT_TRUE(world().loadSceneNow("A"));
  // Each object is woken and enabled before the next one wakes, in file order.
  EXPECT_EQ(take(), (Lines{"InA.awake", "InA.enable", "Keeper.awake", "Keeper.enable"}));
  ASSERT_NE(world().activeScene(), nullptr);
  EXPECT_EQ(world().activeScene()->name(), Name("A"));
  EXPECT_EQ(world().activeScene()->buildIndex(), 0);

  ASSERT_TRUE(world().loadSceneNow("B", SceneLoadMode::Additive));
  EXPECT_NE(world().find("InA"), nullptr);
  EXPECT_NE(world().find("InB"), nullptr);
  EXPECT_EQ(world().activeScene()->name(), Name("A"));
  // Objects made at run time join the active scene, not the last one loaded.
  EXPECT_EQ(world().createObject("Made")->scene()->name(), Name("A"));
  take();

  ASSERT_TRUE(world().loadSceneNow("C"));
  const Lines lines = take();
  for (const char* line : {"InA.disable", "InA.destroy", "InB.destroy", "InC.awake"}) {
    EXPECT_TRUE(contains(lines, line)) << line;
  }
  // "Made" has no recorder and so leaves no journal line; looking it up by name is how its removal
  // shows.
  for (const char* gone : {"InA", "Keeper", "InB", "Made"}) {
    EXPECT_EQ(world().find(gone), nullptr) << gone;
  }
  EXPECT_NE(world().find("InC"), nullptr);
  EXPECT_EQ(world().activeScene()->name(), Name("C"));
  EXPECT_EQ(world().findScene("A"), nullptr);
  EXPECT_EQ(world().findScene("B"), nullptr);
}

TEST_F(SceneLoads, ObjectsMarkedToSurviveOutliveSingleLoads) {
  ASSERT_TRUE(world().loadSceneNow("A"));
  SceneObject* keeper = world().find("Keeper");
  world().dontDestroyOnLoad(*keeper);
  take();
  ASSERT_TRUE(world().loadSceneNow("B"));
  ASSERT_TRUE(world().loadSceneNow("C"));
  // Comparing pointers shows that this is the same object, not a new one built under the same
  // name. Loading two scenes shows that the mark outlasts the first load.
  EXPECT_EQ(world().find("Keeper"), keeper);
  EXPECT_EQ(keeper->scene()->name(), Name("DontDestroyOnLoad"));
  const Lines lines = take();
  EXPECT_FALSE(contains(lines, "Keeper.disable"));
  EXPECT_FALSE(contains(lines, "Keeper.destroy"));
}

TEST_F(SceneLoads, ReloadingTheActiveSceneBuildsItAfresh) {
  ASSERT_TRUE(world().loadSceneNow("A"));
  ASSERT_TRUE(world().loadSceneNow("B", SceneLoadMode::Additive));
  // A Ref can be tested after its object is gone, which a raw pointer would not allow.
  const Ref<SceneObject> before(world().find("InA"));
  take();
  world().reloadActiveScene();
  EXPECT_EQ(world().find("InA"), before.get());  // only at the end of the frame
  frame();
  EXPECT_FALSE(before);
  ASSERT_NE(world().find("InA"), nullptr);
  EXPECT_EQ(world().find("InB"), nullptr);  // a reload is a single load
  const Lines lines = take();
  const auto destroyed = std::find(lines.begin(), lines.end(), "InA.destroy");
  const auto awoken = std::find(lines.begin(), lines.end(), "InA.awake");
  // The journal was drained before the reload, so this awake can only come from the new InA. Both
  // searches must succeed before the order of the two iterators means anything.
  EXPECT_TRUE(destroyed != lines.end() && awoken != lines.end() && destroyed < awoken);
}

TEST_F(SceneLoads, LoadsRequestedDuringAFrameHappenAtItsEnd) {
  ASSERT_TRUE(world().loadSceneNow("A"));
  bool requested = false;
  std::vector<bool> bSeenDuringFrame;
  recorderOf("InA")->action = [&](Recorder&, const std::string& hook) {
    // The update hook can run every frame; the flag limits it to one request.
    if (hook == "update" && !requested) {
      requested = true;
      world().loadScene(1);  // B, by build index
    }
    // The late hook runs after update in the same frame, so it looks at the world between the
    // request and the swap. One sample of false is expected, as InA is gone once the frame ends.
    if (hook == "late") bSeenDuringFrame.push_back(world().find("InB") != nullptr);
  };
  frame();
  EXPECT_EQ(bSeenDuringFrame, std::vector<bool>{false});
  EXPECT_NE(world().find("InB"), nullptr);
  EXPECT_EQ(world().find("InA"), nullptr);
  EXPECT_EQ(world().activeScene()->name(), Name("B"));
}

TEST_F(SceneLoads, ListenersHearTheNameAndBuildIndexOfEachLoadedScene) {
  std::vector<std::pair<std::string, int>> heard;
  world().addSceneLoadedListener([&heard](Scene& scene, SceneLoadMode) {
    heard.emplace_back(scene.name().str(), scene.buildIndex());
  });
  ASSERT_TRUE(world().loadSceneNow("A"));
  // This one is only queued, so the listener hears of C during the frame() below, still ahead of
  // Extra.
  world().loadScene(2, SceneLoadMode::Additive);
  frame();
  ASSERT_TRUE(world().loadSceneNow("Extra"));
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"A", 0}, {"C", 2}, {"Extra", -1}}));
}

TEST_F(SceneLoads, ASceneThatCannotBeLoadedFailsAndKeepsWhatIsLoaded) {
  ASSERT_TRUE(world().loadSceneNow("A"));
  take();
  test::LogCapture log;
  EXPECT_FALSE(world().loadSceneNow("Missing"));
  EXPECT_TRUE(log.has("assets/scenes/Missing.json"));
  EXPECT_NE(world().find("InA"), nullptr);
  EXPECT_EQ(world().activeScene()->name(), Name("A"));
  EXPECT_EQ(world().findScene("Missing"), nullptr);
  // The empty journal shows that the failed load ran no hook on the objects of A, so nothing was
  // torn down and rebuilt.
  EXPECT_TRUE(take().empty());

  world().loadScene(7);
  frame();
  EXPECT_TRUE(log.has("build index 7"));
  EXPECT_NE(world().find("InA"), nullptr);
}

// An object that spawns another while it is destroyed (debris, a last sound) must not leave
// the spawned object behind in a scene that is going away.
TEST_F(SceneLoads, ObjectsSpawnedWhileASceneUnloadsGoWithIt) {
  ASSERT_TRUE(world().loadSceneNow("A"));
  recorderOf("InA")->action = [](Recorder& self, const std::string& hook) {
    if (hook == "destroy") test::addRecorder(*self.world().createObject("Debris"), "debris");
  };
  take();
  ASSERT_TRUE(world().loadSceneNow("B"));
  EXPECT_EQ(world().find("Debris"), nullptr);
  EXPECT_TRUE(contains(take(), "debris.destroy"));
  frame();
  // The count also covers objects that a lookup by name would pass over.
  EXPECT_EQ(world().objectCount(), 1u);  // InB
}

// Each generation of debris leaves one more behind as it is destroyed, `generations` deep.
void spawnDebrisOnDestroy(Recorder& recorder, int generations) {
  // The count is captured by value because the hook runs long after this function has returned.
  recorder.action = [generations](Recorder& self, const std::string& hook) {
    // Started with 4, the spawner leaves debris holding 3, which leaves 2, then 1, then 0. That
    // makes four pieces, and the one holding 0 ends the chain.
    if (hook != "destroy" || generations == 0) return;
    SceneObject* debris = self.world().createObject("Debris");
    spawnDebrisOnDestroy(*test::addRecorder(*debris, "debris"), generations - 1);
  };
}

TEST(SceneShutdown, ObjectsSpawnedWhileShuttingDownAreFreedToo) {
  const std::uint32_t before = entity_table::liveCount();
  {
    // Locals are destroyed in reverse order, so the engine shuts down while its asset folder still
    // exists.
    test::TempAssetFolder folder;
    Engine engine(folder.engineOptions());
    spawnDebrisOnDestroy(*test::addRecorder(*engine.world().createObject("Spawner"), "s"), 4);
  }
  EXPECT_EQ(entity_table::liveCount(), before);
}

}  // namespace
}  // namespace kv
