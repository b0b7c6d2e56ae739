/*
 * Tests the two object pools directly, in a bare world without the formation fixture. ObjectPooler
 * files its copies by level and answers with an inactive one, which the caller must activate to
 * take; GenericObjectPooler activates the copy itself and keeps a waiting list of those returned.
 * Both build their first copies when they start, so templates must be registered before the first
 * frame is run.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/ObjectLevel.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/enemies/ObjectPooler.h"

namespace game {
namespace {

using kv::SceneObject;

// A world with the steps a pool needs: templates that carry a level, a frame to start components,
// and a pool filled from a list of templates.
struct PoolFixture : ::testing::Test {
  kv::World world;

  SceneObject* makeTemplate(const char* name, objectLevel level) {
    // The level set on the template decides which requests its copies can answer.
    SceneObject* original = world.createTemplateObject(name);
    original->addComponent<ObjectLevel>()->level = level;
    return original;
  }

  void frame() {
    world.beginFrame(1.0 / 90.0);
    world.runUpdate();
    world.endFrame();
  }

  ObjectPooler& pooler(std::initializer_list<SceneObject*> templates) {
    SceneObject* holder = world.createObject("Spawner");
    auto* pool = holder->addComponent<ObjectPooler>();
    for (SceneObject* t : templates) pool->EnemyTemplates.push_back({kv::Ref<SceneObject>(t), ""});
    frame();  // the pool builds its copies when it starts
    return *pool;
  }
};

TEST_F(PoolFixture, LevelRequestsOnlyReachTheCopiesFiledForThatLevel) {
  ObjectPooler& pool =
      pooler({makeTemplate("One", objectLevel::Level1), makeTemplate("Two", objectLevel::Level2),
              makeTemplate("Three", objectLevel::Level3), makeTemplate("Any", objectLevel::ANY)});
  // Growth must be off, or the request loop below would keep getting new copies and never reach
  // null.
  pool.willGrow = false;
  struct Case {
    const char* level;
    std::vector<std::string> reachable;
  };
  // Level1.5 reaches the lists on both sides of it, while Level2.5 reaches only Level2. Empty and
  // unknown levels are treated as Level1, and ANY copies answer every level here.
  const std::vector<Case> cases{
      {"Level1", {"One", "Any"}},   {"Level1.5", {"One", "Two", "Any"}}, {"Level2", {"Two", "Any"}},
      {"Level2.5", {"Two", "Any"}}, {"Level3", {"Three", "Any"}},        {"", {"One", "Any"}},
      {"Level7", {"One", "Any"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> served;
    std::vector<SceneObject*> taken;
    while (SceneObject* copy = pool.GetPooledObject("", c.level)) {
      served.push_back(copy->name().str());
      // Activating the copy is what takes it; otherwise the next request could return it again and
      // the loop would not end.
      copy->setActive(true);
      taken.push_back(copy);
    }
    // Only the set of copies matters, not the order they come in, so both lists are sorted.
    std::sort(served.begin(), served.end());
    std::vector<std::string> expected = c.reachable;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(served, expected) << "level " << c.level;
    for (SceneObject* copy : taken) copy->setActive(false);
  }
}

TEST_F(PoolFixture, NamedRequestsMatchTheCopyNameInsideTheRequest) {
  ObjectPooler& pool = pooler({makeTemplate("Drone", objectLevel::Level1)});
  pool.willGrow = false;
  // The copy's name must occur inside the requested name: Drone is part of Drone(Clone), so a
  // request with the engine's suffix still finds it.
  SceneObject* exact = pool.GetPooledObject("Drone(Clone)", "Level1");
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(exact->name(), kv::Name("Drone"));
  // The other way round does not match: a copy named with the suffix does not serve "Drone".
  exact->setName("Drone(Clone)");
  EXPECT_EQ(pool.GetPooledObject("Drone", "Level1"), nullptr);
}

TEST_F(PoolFixture, InOrderReuseHandsOutTheSameCopyUntilItIsActivated) {
  ObjectPooler& pool =
      pooler({makeTemplate("A", objectLevel::Level1), makeTemplate("B", objectLevel::Level1)});
  SceneObject* first = pool.GetPooledObject("", "Level1");
  // Asking does not reserve a copy; only its active state marks it as in use.
  EXPECT_EQ(pool.GetPooledObject("", "Level1"), first);
  first->setActive(true);
  SceneObject* second = pool.GetPooledObject("", "Level1");
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->activeInHierarchy());
}

TEST_F(PoolFixture, GrowingUnderAnInBetweenLevelOnlyReturnsAnyCopiesAtOnce) {
  SceneObject* one = makeTemplate("One", objectLevel::Level1);
  ObjectPooler& pool = pooler({one});
  pool.GetPooledObject("", "Level1.5")->setActive(true);  // the only copy is now in use
  // No free entry: a random copy is built; a Level1 copy is not returned for "Level1.5" ...
  EXPECT_EQ(pool.GetPooledObject("", "Level1.5"), nullptr);
  // ... but it was filed, so the next request finds it free. It keeps the engine's copy name.
  SceneObject* grown = pool.GetPooledObject("", "Level1.5");
  ASSERT_NE(grown, nullptr);
  // Copies built at the start carry the bare template name, as in the Drone test; this one was
  // built on demand.
  EXPECT_EQ(grown->name(), kv::Name("One(Clone)"));
}

TEST_F(PoolFixture, AGrownLevel3CopyDoesNotServeLevel15) {
  ObjectPooler& pool = pooler({makeTemplate("Three", objectLevel::Level3)});
  // The request has the pool build a copy, but Level3 is outside the reach of Level1.5, so nothing
  // is returned.
  EXPECT_EQ(pool.GetPooledObject("", "Level1.5"), nullptr);
  // With growth off, the next two requests see only the copies already filed: still out of reach
  // for Level1.5, yet found under Level3.
  pool.willGrow = false;
  EXPECT_EQ(pool.GetPooledObject("", "Level1.5"), nullptr);
  EXPECT_NE(pool.GetPooledObject("", "Level3"), nullptr);
}

struct GenericPoolFixture : PoolFixture {
  GenericObjectPooler& pool() {
    SceneObject* holder = world.createObject("ExplosionPool");
    auto* pooler = holder->addComponent<GenericObjectPooler>();
    // Registered before the frame below, in which the pool starts and builds its first copies.
    pooler->objectsToPool.push_back(
        {kv::Ref<SceneObject>(world.createTemplateObject("Boom")), "Boom"});
    frame();
    return *pooler;
  }
};

TEST_F(GenericPoolFixture, DefaultsHandOutTwentyOneCopiesThenNothingUntilOneReturns) {
  GenericObjectPooler& pooler = pool();
  EXPECT_EQ(pooler.countInstantiated, 10);
  std::vector<SceneObject*> out;
  while (SceneObject* copy = pooler.Gimme()) {
    EXPECT_TRUE(copy->activeInHierarchy());
    out.push_back(copy);
  }
  // Ten copies exist from the start, so the other eleven are built on demand before the pool stops
  // at its limit.
  EXPECT_EQ(out.size(), 21u);
  pooler.DestroyObjectPool(*out[5]);
  EXPECT_FALSE(out[5]->activeInHierarchy());
  // The returned copy is the only one waiting, so it must be the one handed out, and the request
  // after it gets null.
  EXPECT_EQ(pooler.Gimme(), out[5]);
  EXPECT_EQ(pooler.Gimme(), nullptr);
}

TEST_F(GenericPoolFixture, CopiesComeBackInTheOrderTheyWereReturnedAndOnlyOnce) {
  GenericObjectPooler& pooler = pool();
  SceneObject* a = pooler.Gimme();
  SceneObject* b = pooler.Gimme();
  // Emptied so that the list holds only what this test returns; the copies left from the start
  // would otherwise be handed out too.
  pooler.availablePoolObjects.clear();
  pooler.DestroyObjectPool(*b);
  pooler.DestroyObjectPool(*a);
  pooler.DestroyObjectPool(*b);  // already waiting: not listed twice
  ASSERT_EQ(pooler.availablePoolObjects.size(), 2u);
  // First returned, first handed out: b went back before a, and its second return neither added an
  // entry nor changed its place.
  EXPECT_EQ(pooler.Gimme(), b);
  EXPECT_EQ(pooler.Gimme(), a);
}

}  // namespace
}  // namespace game
