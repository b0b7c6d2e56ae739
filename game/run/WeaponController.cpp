/*
 * Turns the player's equipped items into shots on the ship's named mounts. start() loads the
 * templates for the equipped item ids and fills or empties the four mounts, then SetWeaponLevel()
 * picks the primary by type and level. Later level changes go through the same method and rely on
 * the weaponType that start() left behind.
 */
#include "game/run/WeaponController.h"

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"
#include "game/run/Weapon.h"
#include "game/store/EquippedItemId.h"

namespace game {
namespace {

kv::SceneObject* equippedTemplate(std::string_view category, std::string_view folder) {
  const std::string itemId = equippedItemId(category);
  if (itemId.empty()) return nullptr;
  return kv::Resources::current().loadTemplate(std::string(folder) + "/" + itemId);
}

void load(Weapon* mount, kv::SceneObject* shot) {
  // A null shot empties the mount, which keeps it from firing; a mount the ship lacks is ignored.
  if (mount) mount->shot = kv::TemplateRef{kv::Ref<kv::SceneObject>(shot), ""};
}

}  // namespace

void WeaponController::describe(kv::FieldList& fields) {
  fields.KV_FIELD(weaponLevel).KV_FIELD(weaponType);
}

Weapon* WeaponController::mount(const char* name) const {
  kv::SceneObject* ship = world().findWithTag(tags::Player);
  const kv::Transform* found = ship ? ship->transform().find(name) : nullptr;
  return found ? found->object().getComponent<Weapon>() : nullptr;
}

void WeaponController::start() {
  kv::SceneObject* primary = equippedTemplate("Primary Weapon upgrades", "PrimaryWeapons");
  if (primary) {
    if (const auto* meta = primary->getComponent<StoreMeta>()) {
      // Both fields must be set before SetWeaponLevel() below, which searches by them; an equipped
      // item without StoreMeta leaves them as they were.
      weaponLevel = meta->weaponLevel;
      weaponType = meta->weaponType;
    }
  }
  load(mount("Inner Left Weapon"), primary);
  load(mount("Inner Right Weapon"), nullptr);
  load(mount("Outer Left Weapon"),
       equippedTemplate("Secondary Weapon upgrades", "SecondaryWeapons"));
  load(mount("Outer Right Weapon"), nullptr);
  SetWeaponLevel(weaponLevel);
}

void WeaponController::SetWeaponLevel(int level) {
  primaries_.clear();
  kv::Resources::current().loadAllTemplates("PrimaryWeapons", primaries_);
  // Tries lower levels in turn: with 0, 1 and 3 present, asking for 2 loads 1 and weaponLevel
  // becomes 1. With no match, the mount and weaponLevel stay unchanged.
  for (int wanted = level; wanted >= 0; --wanted) {
    for (kv::SceneObject* shot : primaries_) {
      const auto* meta = shot->getComponent<StoreMeta>();
      if (meta && meta->weaponType == weaponType && meta->weaponLevel == wanted) {
        weaponLevel = wanted;
        load(mount("Inner Left Weapon"), shot);
        return;
      }
    }
  }
}

}  // namespace game
