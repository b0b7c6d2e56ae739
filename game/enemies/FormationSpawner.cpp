/*
 * Turns a level name into a new formation standing in the scene. Templates are sorted once into
 * five lists, either in start or by the first active request, whichever comes first. Create then
 * picks a random template from the matching list, copies it, sets the scale and moves the copy to
 * the spawn point its EnemyFormation names. The null result is a normal outcome that callers must
 * handle.
 */
#include "game/enemies/FormationSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/FindComponent.h"
#include "game/enemies/EnemyBaby.h"
#include "game/enemies/EnemyFormation.h"

namespace game {
namespace {

constexpr float kBabyScale = 0.6f;
// Marching formations stand a little higher so their steps clear the ground.
const kv::Vec3 kMarchLift{0.0f, 0.5f, 0.0f};

// Marks the object and its active descendants. An inactive object ends the descent, so nothing
// below it is marked either.
void makeBabies(kv::SceneObject& object) {
  if (!object.activeInHierarchy()) return;
  // A marker still waiting to be destroyed (the copy's last use ended this frame) is gone.
  if (!keptComponent<EnemyBaby>(object)) object.addComponent<EnemyBaby>();
  kv::Transform& t = object.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) makeBabies(t.child(i)->object());
}

}  // namespace

void FormationSpawner::describe(kv::FieldList& fields) {
  fields.KV_FIELD(createTime)
      .KV_FIELD(formations)
      .KV_FIELD(active)
      .KV_FIELD(Level1PooledObjects)
      .KV_FIELD(Level15PooledObjects)
      .KV_FIELD(Level2PooledObjects)
      .KV_FIELD(Level25PooledObjects)
      .KV_FIELD(Level3PooledObjects);
}

// The order must match the indices from LevelFiling::listFor, since Create uses them to index this
// array.
std::array<FormationSpawner::TemplateList*, LevelFiling::kListCount> FormationSpawner::lists() {
  return {&Level1PooledObjects, &Level15PooledObjects, &Level2PooledObjects, &Level25PooledObjects,
          &Level3PooledObjects};
}

void FormationSpawner::start() {
  if (!filed_) fileTemplates();
}

void FormationSpawner::fileTemplates() {
  // Start and Create both test this flag, so the templates are not filed a second time, which
  // would list them twice.
  filed_ = true;
  LevelFiling::fileTemplates(formations, lists(), [this](const kv::TemplateRef& formation) {
    kv::log::error("Formation template \"" + formation.path + "\" of \"" + object().name().str() +
                   "\" has no ObjectLevel and is never chosen");
  });
}

kv::SceneObject* FormationSpawner::Create(std::string_view level, bool baby) {
  if (!active) return nullptr;
  // A request may come before this spawner's first frame.
  if (!filed_) fileTemplates();
  const int index = LevelFiling::listFor(level);
  const TemplateList& list = *lists()[static_cast<std::size_t>(index)];
  if (list.empty()) {
    // One flag per list: a level without templates is logged at its first request, not at each
    // one.
    if (!emptyReported_[static_cast<std::size_t>(index)]) {
      emptyReported_[static_cast<std::size_t>(index)] = true;
      kv::log::error("\"" + object().name().str() + "\" has no formation for level \"" +
                     std::string(level) + "\"");
    }
    return nullptr;
  }
  const kv::SceneObject* original =
      list[static_cast<std::size_t>(kv::Random::range(0, static_cast<int>(list.size())))].get();
  if (!original) return nullptr;

  // The copy assembles itself while it is made, standing where its template stands.
  kv::SceneObject* copy = world().instantiate(*original);
  const auto* formation = copy->getComponent<EnemyFormation>();
  const bool marching =
      formation && formation->effectMode == BounceSquish::EffectMode::March && !baby;
  kv::Transform& t = copy->transform();
  if (baby) {
    if (t.localScale().x != kBabyScale) {
      t.setLocalScale(kv::Vec3(kBabyScale));
      // This has to follow instantiate, because the members to mark are only there once the copy
      // has assembled itself.
      makeBabies(*copy);
    }
  } else {
    t.setLocalScale(kv::Vec3(1.0f));
  }
  // Without an EnemyFormation or a spawn point the copy stays where its template stands. A
  // marching one gets 0.5 added to the point's y; a baby never does.
  if (const kv::SceneObject* point = formation ? formation->spawner.get() : nullptr) {
    t.setPosition(point->transform().position() + (marching ? kMarchLift : kv::Vec3(0.0f)));
  }
  return copy;
}

}  // namespace game
