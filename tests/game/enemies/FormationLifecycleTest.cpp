/*
 * Runs formations through their life in a simulated world: built from JSON, brought in, emptied or
 * moved off screen, and switched off or destroyed. A spawn point is set up first because its pool
 * supplies the members; frames and seconds then advance the clock so that entry tweens and the
 * formations' periodic checks can run. The last two tests go through FormationSpawner instead,
 * which makes a formation from a registered template and settles its height, scale and baby marks.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/effects/BounceSquish.h"
#include "game/enemies/EnemyBaby.h"
#include "game/enemies/FormationSpawner.h"
#include "game/enemies/GridFormation.h"
#include "game/enemies/VFormation.h"
#include "tests/game/enemies/FormationFixture.h"

namespace game::test {
namespace {

// Walks the tree depth first. An inactive object counts as true and its children are not visited,
// so an inactive root gives true as well. The root is tested like its children: a formation
// without the mark itself gives false before a member is looked at.
bool everyActiveObjectIsABaby(const kv::SceneObject& object) {
  if (!object.activeInHierarchy()) return true;
  if (!object.getComponent<EnemyBaby>()) return false;
  const kv::Transform& t = object.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    if (!everyActiveObjectIsABaby(t.child(i)->object())) return false;
  }
  return true;
}

TEST_F(FormationFixture, AFormationWhoseMembersAllDiedGoesOffAndIsDestroyedOnceTheyServeAgain) {
  spawnPoint("Air Enemy Spawn Point", 1);
  const char* grid = R"({ "type": "GridFormation", "enemyRows": 1, "enemyColumns": 3 })";
  auto& first = makeFormation<GridFormation>(grid);
  // A Ref rather than the plain reference, because the object is destroyed before the test ends:
  // the Ref then tests false, while first would dangle.
  const kv::Ref<kv::SceneObject> firstObject(&first.object());
  frames(1);
  for (const auto& member : first.enemies) member->setActive(false);  // all shot down
  seconds(1.1f);
  ASSERT_TRUE(firstObject);
  EXPECT_FALSE(firstObject->activeSelf()) << "switched off at its next check";
  EXPECT_EQ(firstObject->transform().childCount(), 3u) << "the dead stay its children for now";

  // The free copies serve a new formation; the old one, now childless, goes at its next check.
  auto& second = makeFormation<GridFormation>(grid);
  // Three filled slots here and no children left on the old formation show that the same three
  // copies changed parent.
  EXPECT_EQ(second.enemies.size(), 3u);
  EXPECT_EQ(firstObject->transform().childCount(), 0u);
  seconds(1.1f);
  EXPECT_FALSE(firstObject);
  EXPECT_TRUE(second.object().activeSelf()) << "its members are on screen";
}

// A member shot down during the entry goes back to the pool and may serve a new formation before
// its old entry tween ends; the old formation must still land with the members it has left.
TEST_F(FormationFixture, AFormationWhoseDeadMemberServesAnotherStillHandsItsOthersToTheStage) {
  spawnPoint("Air Enemy Spawn Point", 1);
  // From above, front row first: the front member lands after 1.75 s, the one behind at 2.06 s.
  const char* entering = R"({ "type": "GridFormation", "enemyRows": 2, "enemyColumns": 1,
      "effectMode": "None", "entryStyle": "FrontToBackFromAbove" })";
  // Both times leave the rear member in the air: 0.5 s is before either landing, and 1.9 s falls
  // between the front landing at 1.75 s and the rear one at 2.06 s.
  const struct {
    const char* when;
    float killedAt;
  } cases[] = {{"on its way in", 0.5f}, {"after it landed", 1.9f}};
  for (const auto& c : cases) {
    auto& first = makeFormation<GridFormation>(entering);
    ASSERT_EQ(first.enemies.size(), 2u);
    kv::SceneObject& front = *first.enemies[0];
    kv::SceneObject& behind = *first.enemies[1];
    seconds(c.killedAt);
    front.setActive(false);  // shot down
    auto& second = makeFormation<GridFormation>(R"({ "type": "GridFormation", "enemyRows": 1,
        "enemyColumns": 1, "effectMode": "None" })");
    ASSERT_EQ(second.enemies.size(), 1u);
    // The rear member is still active, so the front one is the free copy the new formation can
    // take.
    ASSERT_EQ(second.enemies[0].get(), &front) << c.when << ": the dead member serves again";
    EXPECT_FALSE(handedToStage(behind)) << c.when << ": the other member has not landed yet";

    // The total is 2.5 s from the first formation's start in both cases, past the 2.06 s landing.
    // In the second case that leaves the new formation 0.6 s.
    seconds(2.5f - c.killedAt);  // both entries are over
    // The count must reach two even when the front member was killed at 0.5 s, before it could
    // land.
    EXPECT_EQ(first.enterCompleteCount, 2) << c.when;
    EXPECT_TRUE(handedToStage(behind)) << c.when;
    EXPECT_NE(behind.getComponent<BounceSquish>(), nullptr) << c.when;
    EXPECT_TRUE(handedToStage(front)) << c.when << ": its new formation has it";
    release(first);
    release(second);
  }
}

TEST_F(FormationFixture, AFormationOffScreenGoesOffAndHandsBackItsLivingMembers) {
  ObjectPooler& pool = spawnPoint("Air Enemy Spawn Point", 1);
  auto& formation = makeFormation<VFormation>(R"({ "type": "VFormation", "totalEnemies": 3 })");
  frames(1);
  // The members are children of the formation, so moving it takes them off screen too.
  formation.transform().setPosition({500.0f, 0.0f, 0.0f});  // far beyond the camera
  seconds(1.1f);
  EXPECT_FALSE(formation.object().activeSelf());
  for (const auto& member : formation.enemies) {
    EXPECT_FALSE(member->activeSelf());
    // Asking by the member's own name looks for a copy of its type. The copy is not activated
    // here, so the next turn can find it free as well.
    EXPECT_NE(pool.GetPooledObject(member->name().view(), "Level1"), nullptr);
  }
}

// One request to the spawner and its expected result: effect goes into the template, baby into
// Create, and scale and lift are what must come out.
struct SpawnCase {
  const char* effect;
  bool baby;
  float scale;
  float lift;  // height above the spawn point
};

TEST_F(FormationFixture, TheSpawnerStandsFormationsAtTheirSpawnPointBabiesSmall) {
  spawnPoint("Air Enemy Spawn Point", 1, {15.0f, 2.0f, -1.0f});
  const SpawnCase cases[] = {
      {"None", false, 1.0f, 0.0f},  {"Hover", false, 1.0f, 0.0f},
      {"March", false, 1.0f, 0.5f},  // marching formations stand a little higher
      {"March", true, 0.6f, 0.0f},   // ... unless they are babies
      {"Hover", true, 0.6f, 0.0f},
  };
  int made = 0;
  for (const SpawnCase& c : cases) {
    // A path of its own for each case, Spawned1 to Spawned5, keeps templates with different
    // effects apart.
    const std::string path = "Formations/Spawned" + std::to_string(++made);
    writeTemplate(path, R"({ "name": "Spawned", "components": [
      { "type": "ObjectLevel", "level": "ANY" },
      { "type": "GridFormation", "enemyRows": 2, "enemyColumns": 2, "effectMode": ")" +
                            std::string(c.effect) + R"(" } ] })");
    kv::SceneObject* holder = world().createObject("Formation Spawner");
    auto* spawner = holder->addComponent<FormationSpawner>();
    spawner->formations.push_back(
        {kv::Ref<kv::SceneObject>(scratch.engine().resources().loadTemplate(path)), path});
    // Babies are asked for under Level2.5 and the others under Level1; the template is marked ANY,
    // so it serves both.
    kv::SceneObject* formation = spawner->Create(c.baby ? "Level2.5" : "Level1", c.baby);
    ASSERT_NE(formation, nullptr) << c.effect;
    EXPECT_EQ(formation->transform().localScale(), kv::Vec3(c.scale))
        << c.effect << " baby " << c.baby;
    // For the marching formation that is not a baby the expected height is 2.0 + 0.5 = 2.5; the
    // other cases stay at 2.0.
    EXPECT_LT(
        glm::distance(formation->transform().position(), kv::Vec3(15.0f, 2.0f + c.lift, -1.0f)),
        1e-5f)
        << c.effect << " baby " << c.baby;
    EXPECT_EQ(everyActiveObjectIsABaby(*formation), c.baby) << c.effect;
    formation->setActive(false);
    // The holder is destroyed and a frame run, so the next case begins with its own spawner and
    // template list.
    world().destroy(holder);
    frames(1);
  }
}

TEST_F(FormationFixture, AnInactiveSpawnerMakesNothing) {
  spawnPoint("Air Enemy Spawn Point", 1);
  writeTemplate("Formations/Any", R"({ "name": "Any", "components": [
    { "type": "ObjectLevel", "level": "ANY" }, { "type": "VFormation" } ] })");
  auto* spawner = world().createObject("Formation Spawner")->addComponent<FormationSpawner>();
  spawner->formations.push_back(
      {kv::Ref<kv::SceneObject>(scratch.engine().resources().loadTemplate("Formations/Any")),
       "Formations/Any"});
  spawner->active = false;
  // The flag belongs to the spawner component; its scene object stays on throughout. The second
  // request differs only in the flag, which shows that neither the template nor the pool caused
  // the null.
  EXPECT_EQ(spawner->Create("Level1", false), nullptr);
  spawner->active = true;
  EXPECT_NE(spawner->Create("Level1", false), nullptr);
}

}  // namespace
}  // namespace game::test
