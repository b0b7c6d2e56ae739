/*
 * Supplies spawners with inactive copies by level. start makes one copy of each template, and file
 * puts it into the list its ObjectLevel calls for. GetPooledObject searches the requested list for
 * a free copy and builds a new one only if none fits and willGrow is set. Whether a copy is free
 * is read from its active state alone, so the caller must activate what it receives.
 */
#include "game/enemies/ObjectPooler.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/ObjectLevel.h"

namespace game {
namespace {

bool isFree(const kv::SceneObject& object) {
  return !object.activeInHierarchy();
}

// The object's name is sought inside the text, not the reverse: the text "BatRed" matches an
// object named "Bat", but "Bat" does not match "BatRed".
bool nameOccursIn(const kv::SceneObject& object, std::string_view text) {
  return text.find(object.name().view()) != std::string_view::npos;
}

}  // namespace

void ObjectPooler::describe(kv::FieldList& fields) {
  fields.KV_FIELD(reuseInOrder)
      .KV_FIELD(willGrow)
      .KV_FIELD(EnemyTemplates)
      .KV_FIELD(Level1PooledObjects)
      .KV_FIELD(Level15PooledObjects)
      .KV_FIELD(Level2PooledObjects)
      .KV_FIELD(Level25PooledObjects)
      .KV_FIELD(Level3PooledObjects);
}

void ObjectPooler::start() {
  BuildAllObjects();
}

std::array<ObjectPooler::ObjectList*, LevelFiling::kListCount> ObjectPooler::lists() {
  // Same order as the indices of LevelFiling::listFor, which picks an entry from this array.
  return {&Level1PooledObjects, &Level15PooledObjects, &Level2PooledObjects, &Level25PooledObjects,
          &Level3PooledObjects};
}

ObjectPooler::ObjectList& ObjectPooler::listFor(std::string_view level) {
  return *lists()[static_cast<std::size_t>(LevelFiling::listFor(level))];
}

kv::SceneObject* ObjectPooler::makeCopy(const kv::SceneObject& original, bool keepTemplateName) {
  kv::SceneObject* copy = world().instantiate(original);
  // Lookups by name compare against the copy's own name, so it must carry its template's name to
  // be found again.
  if (keepTemplateName) copy->setName(original.name());
  // An active copy would count as taken, so it is switched off before anyone can look for it.
  copy->setActive(false);
  return copy;
}

void ObjectPooler::file(kv::SceneObject& copy) {
  const ObjectLevel* level = copy.getComponent<ObjectLevel>();
  if (!level) return;  // a copy without a level joins no list
  LevelFiling::file(level->level, lists(), kv::Ref<kv::SceneObject>(&copy));
}

void ObjectPooler::BuildAllObjects() {
  for (const kv::TemplateRef& original : EnemyTemplates) {
    if (const kv::SceneObject* source = original.get()) file(*makeCopy(*source, true));
  }
}

kv::SceneObject* ObjectPooler::GetPooledObject(std::string_view withName, std::string_view level) {
  ObjectList& list = listFor(level);
  if (!withName.empty()) {
    for (const auto& entry : list) {
      kv::SceneObject* object = entry.get();
      if (object && isFree(*object) && nameOccursIn(*object, withName)) return object;
    }
  } else if (reuseInOrder) {
    // The earliest free entry wins. Until the caller activates it, another call can return the
    // same copy.
    for (const auto& entry : list) {
      kv::SceneObject* object = entry.get();
      if (object && isFree(*object)) return object;
    }
  } else {
    int freeCount = 0;
    for (const auto& entry : list) {
      if (const kv::SceneObject* object = entry.get(); object && isFree(*object)) ++freeCount;
    }
    // Counting first allows an even pick without a second list. With 3 free copies and pick 1, the
    // first free one lowers pick to 0 and the second is returned.
    if (freeCount > 0) {
      int pick = std::min(freeCount - 1, kv::Random::range(0, freeCount));
      for (const auto& entry : list) {
        kv::SceneObject* object = entry.get();
        if (!object || !isFree(*object)) continue;
        if (pick-- == 0) return object;
      }
    }
  }
  if (!willGrow) return nullptr;
  kv::SceneObject* built = BuildObjectType(withName, level);
  if (built) list.emplace_back(built);
  return built;
}

kv::SceneObject* ObjectPooler::BuildObjectType(std::string_view name, std::string_view level) {
  if (name.empty()) return BuildRandomObjectType(level);
  // Each matching template is copied and filed, but only the last copy is returned; the others
  // wait in their lists as free copies.
  kv::SceneObject* last = nullptr;
  for (const kv::TemplateRef& original : EnemyTemplates) {
    const kv::SceneObject* source = original.get();
    if (!source || !nameOccursIn(*source, name)) continue;
    last = makeCopy(*source, true);
    file(*last);
  }
  return last;
}

kv::SceneObject* ObjectPooler::BuildRandomObjectType(std::string_view level) {
  if (EnemyTemplates.empty()) return nullptr;
  const kv::TemplateRef& original = EnemyTemplates[static_cast<std::size_t>(
      kv::Random::range(0, static_cast<int>(EnemyTemplates.size())))];
  if (!original.get()) return nullptr;
  // Unlike the other builders this keeps the name the engine gives a copy.
  kv::SceneObject* copy = makeCopy(*original.get(), false);
  file(*copy);
  const ObjectLevel* filed = copy->getComponent<ObjectLevel>();
  if (!filed) return nullptr;
  // Copies filed under ANY suit each request. One of another level gives null here, yet stays
  // filed in its own list for later requests.
  if (filed->level == objectLevel::ANY || ObjectLevel::levelName(filed->level) == level) {
    return copy;
  }
  return nullptr;
}

}  // namespace game
