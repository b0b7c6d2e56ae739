/*
 * Copies object trees with World::instantiate and checks by pointer identity where the references
 * in the copy lead. The fixture builds a three-level template whose Rig components point both into
 * the tree and at an object outside it; a copy must turn the first kind into references to its own
 * objects and leave the second kind alone. Recorders on the ship and the gun write their hooks to
 * the shared journal, which shows when a copy awakes. The journal keeps growing until cleared, so
 * the case that runs a frame after copying clears it first.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/FramePoolAllocator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineFixture.h"

namespace kv {
namespace {

using test::addRecorder;
using test::journal;
using test::Lines;
using test::Recorder;

// A behaviour with every kind of declared field a copy has to carry or remap.
class Rig : public Behaviour {
  KV_BEHAVIOUR(Rig)
 public:
  int ammo = 0;
  float heat = 0.0f;
  Name callSign;
  Vec3 offset{0.0f};
  Ref<SceneObject> self;
  Ref<SceneObject> muzzle;
  Ref<Rig> partner;
  Ref<SceneObject> outside;
  std::vector<Ref<SceneObject>> parts;
  std::vector<Ref<Rig>> rigs;
  std::array<Ref<SceneObject>, 2> pair;
  // Lists on the frame pool (what formations keep their members in) remap alike.
  FramePoolVector<Ref<SceneObject>> crew;

  // A new field needs an entry here, a value in SetUp and an expectation in the first case, or no
  // case covers it.
  static void describe(FieldList& fields) {
    fields.KV_FIELD(ammo).KV_FIELD(heat).KV_FIELD(callSign).KV_FIELD(offset);
    fields.KV_FIELD(self).KV_FIELD(muzzle).KV_FIELD(partner).KV_FIELD(outside);
    fields.KV_FIELD(parts).KV_FIELD(rigs).KV_FIELD(pair).KV_FIELD(crew);
  }
};

// SetUp builds a new tree for each case, so a case may deactivate or move the template without
// affecting the others.
struct Instantiate : test::EngineFixture {
  // Template "Ship" > "Body" > "Gun"; the ship's rig points into its own tree and at `beyond`.
  void SetUp() override {
    beyond = world().createObject("Beyond");
    ship = world().createTemplateObject("Ship");
    body = world().createTemplateObject("Body");
    gun = world().createTemplateObject("Gun");
    body->transform().setParent(&ship->transform(), false);
    gun->transform().setParent(&body->transform(), false);
    body->transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    // With the ship at the origin, the gun ends up at (0, 1, 0) + (0, 0, 2) = (0, 1, 2), which the
    // position checks rely on.
    gun->transform().setLocalPosition({0.0f, 0.0f, 2.0f});
    shipRig = ship->addComponent<Rig>();
    bodyRig = body->addComponent<Rig>();
    addRecorder(*ship, "ship");
    // The body gets no recorder, so the expected journals hold lines of the ship and the gun only.
    addRecorder(*gun, "gun");
    shipRig->ammo = 12;
    shipRig->heat = 0.5f;
    shipRig->callSign = "Kestrel";
    shipRig->offset = {1.0f, 2.0f, 3.0f};
    shipRig->self = ship;
    shipRig->muzzle = gun;
    shipRig->partner = bodyRig;
    shipRig->outside = beyond;
    // One list holds all three outcomes: two entries to remap, one to keep and one empty reference
    // that must stay null.
    shipRig->parts = {body, gun, beyond, {}};
    shipRig->rigs = {bodyRig, shipRig};
    shipRig->pair = {gun, beyond};
    shipRig->crew = {Ref<SceneObject>(gun), Ref<SceneObject>(beyond)};
    // Together with the ship's partner this closes a cycle, so remapping has to work whichever of
    // the two rigs is copied first.
    bodyRig->partner = shipRig;
  }

  // The copy's object at a path below its root ("" is the root itself).
  static SceneObject* at(SceneObject* root, const char* path) {
    // Transform::find gives null for an empty path, so the root has to be answered before asking
    // it.
    if (*path == '\0') return root;
    Transform* found = root->transform().find(path);
    return found ? &found->object() : nullptr;
  }

  SceneObject* beyond = nullptr;
  SceneObject* ship = nullptr;
  SceneObject* body = nullptr;
  SceneObject* gun = nullptr;
  Rig* shipRig = nullptr;
  Rig* bodyRig = nullptr;
};

TEST_F(Instantiate, CopiesTheTreeAndRemapsReferencesIntoIt) {
  SceneObject* copy = world().instantiate(*ship);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), Name("Ship(Clone)"));
  SceneObject* copyBody = at(copy, "Body");
  SceneObject* copyGun = at(copy, "Body/Gun");
  ASSERT_TRUE(copyBody && copyGun);
  EXPECT_NE(copyBody, body);
  // Only the source is a template: the copy is an ordinary object and is active straight away.
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_TRUE(copy->activeInHierarchy() && copyGun->activeInHierarchy());
  EXPECT_EQ(copyGun->transform().position(), Vec3(0.0f, 1.0f, 2.0f));

  auto* rig = copy->getComponent<Rig>();
  auto* copyBodyRig = copyBody->getComponent<Rig>();
  ASSERT_TRUE(rig && copyBodyRig);
  EXPECT_EQ(rig->ammo, 12);
  EXPECT_EQ(rig->heat, 0.5f);
  EXPECT_EQ(rig->callSign, Name("Kestrel"));
  EXPECT_EQ(rig->offset, Vec3(1.0f, 2.0f, 3.0f));

  // Both sides are held as Entity pointers so that objects and components fit in one table.
  struct Expected {
    const char* field;
    Entity* actual;
    Entity* expected;
  };
  const Expected references[] = {
      {"self", rig->self.get(), copy},
      {"muzzle", rig->muzzle.get(), copyGun},
      {"partner", rig->partner.get(), copyBodyRig},
      {"outside", rig->outside.get(), beyond},
      {"parts[0]", rig->parts[0].get(), copyBody},
      {"parts[1]", rig->parts[1].get(), copyGun},
      {"parts[2]", rig->parts[2].get(), beyond},
      {"parts[3]", rig->parts[3].get(), nullptr},
      {"rigs[0]", rig->rigs[0].get(), copyBodyRig},
      {"rigs[1]", rig->rigs[1].get(), rig},
      {"pair[0]", rig->pair[0].get(), copyGun},
      {"pair[1]", rig->pair[1].get(), beyond},
      {"crew[0]", rig->crew[0].get(), copyGun},
      {"crew[1]", rig->crew[1].get(), beyond},
      {"body's partner", copyBodyRig->partner.get(), rig},
  };
  for (const Expected& r : references) EXPECT_EQ(r.actual, r.expected) << r.field;

  // The template kept its own references.
  EXPECT_EQ(shipRig->muzzle.get(), gun);
  EXPECT_EQ(bodyRig->partner.get(), shipRig);
}

TEST_F(Instantiate, TemplatesNeverRunHooksTheirCopiesDo) {
  // SetUp has already added both recorders, so an empty journal shows that adding them to a
  // template calls no hook.
  EXPECT_TRUE(journal().empty());
  EXPECT_FALSE(ship->activeInHierarchy());
  EXPECT_FALSE(gun->activeInHierarchy());
  world().instantiate(*ship);
  // The hooks run inside instantiate, before any frame, and the ship gets both of its own before
  // the gun gets its first.
  EXPECT_EQ(journal(), (Lines{"ship.awake", "ship.enable", "gun.awake", "gun.enable"}));
  journal().clear();
  frame();
  // Within a frame the passes do not mix: both objects finish one kind of hook before the next
  // kind begins, the ship ahead of the gun.
  EXPECT_EQ(journal(), (Lines{"ship.start", "gun.start", "ship.fixed", "gun.fixed", "ship.update",
                              "gun.update", "ship.late", "gun.late"}));
  // Templates are never found by lookups either.
  EXPECT_EQ(world().find("Body"), at(world().find("Ship(Clone)"), "Body"));
}

TEST_F(Instantiate, CopyOfAnInactiveTemplateStaysInactiveAndAwakesWhenActivated) {
  // The copy takes over the root's own active flag, which is why no hook runs until the copy is
  // activated.
  ship->setActive(false);
  SceneObject* copy = world().instantiate(*ship);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(journal().empty());
  copy->setActive(true);
  EXPECT_EQ(journal(), (Lines{"ship.awake", "ship.enable", "gun.awake", "gun.enable"}));
}

TEST_F(Instantiate, CopyOfALiveObjectCarriesItsCurrentValues) {
  SceneObject* first = world().instantiate(*ship);
  // The template still has 12, so finding 3 in the second copy proves that the values came from
  // the first copy.
  first->getComponent<Rig>()->ammo = 3;
  SceneObject* second = world().instantiate(*first);
  // The suffix is added to the source's full name, so it repeats with each generation of copies.
  EXPECT_EQ(second->name(), Name("Ship(Clone)(Clone)"));
  auto* rig = second->getComponent<Rig>();
  EXPECT_EQ(rig->ammo, 3);
  EXPECT_EQ(rig->muzzle.get(), at(second, "Body/Gun"));
  EXPECT_EQ(rig->outside.get(), beyond);
  EXPECT_EQ(first->getComponent<Rig>()->muzzle.get(), at(first, "Body/Gun"));
}

TEST_F(Instantiate, PlacesTheCopyAtAPoseOrUnderAParent) {
  SceneObject* placed = world().instantiate(*ship, {5.0f, 0.0f, 0.0f}, eulerToQuat({0, 90, 0}));
  EXPECT_EQ(placed->transform().position(), Vec3(5.0f, 0.0f, 0.0f));
  // The rotation brings rounding with it, so the gun is compared with a tolerance while the root's
  // position must match exactly.
  const Vec3 gunAt = at(placed, "Body/Gun")->transform().position();
  EXPECT_NEAR(gunAt.x, 7.0f, 1e-5f);  // (0, 1, 2) turned to face +x, then moved by 5
  EXPECT_NEAR(gunAt.y, 1.0f, 1e-5f);
  EXPECT_NEAR(gunAt.z, 0.0f, 1e-5f);

  SceneObject* holder = world().createObject("Holder");
  holder->transform().setPosition({0.0f, 10.0f, 0.0f});
  // The offset gives the two parented copies below something to differ in, as the holder stands at
  // (0, 10, 0).
  ship->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
  // With false the template's local position is kept, so the copy sits at (1, 10, 0) in the world.
  SceneObject* local = world().instantiate(*ship, &holder->transform(), false);
  EXPECT_EQ(local->transform().parent(), &holder->transform());
  EXPECT_EQ(local->transform().localPosition(), Vec3(1.0f, 0.0f, 0.0f));
  // With true the world position is kept instead: the copy stays at (1, 0, 0), which is (1, -10,
  // 0) relative to the holder.
  SceneObject* kept = world().instantiate(*ship, &holder->transform(), true);
  EXPECT_EQ(kept->transform().position(), Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(kept->scene(), holder->scene());
}

}  // namespace
}  // namespace kv
