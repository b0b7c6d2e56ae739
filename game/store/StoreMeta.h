#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Name.h"

namespace game {

// What a goods template shows in the store and what the run reads from it: every template in
// Spaceships/, EngineUpgrades/, PrimaryWeapons/ and SecondaryWeapons/ carries one, and the
// template is named after the good's item id. It has no behaviour of its own.
class StoreMeta : public kv::Behaviour {
  KV_BEHAVIOUR(StoreMeta)
 public:
  // The kind of catalogue entry; the store screen lists coin-priced goods only.
  enum class ItemType { VirtualGood = 0, VirtualCurrency = 1 };
  // The weapon family, so that the run knows how to fire the equipped weapon.
  enum class WeaponType { Bullet = 0, Laser = 1, HomingMissle = 2 };

  ItemType itemType = ItemType::VirtualGood;
  // The level of a primary weapon within its family.
  int weaponLevel = 0;
  WeaponType weaponType = WeaponType::Bullet;
  // The id and texts are interned: every shot is a copy of its weapon's template, StoreMeta
  // included, and copying interned texts costs no allocation.
  kv::Name ItemID = "ItemID";
  // Display texts; the store screen overwrites them on its copies from the catalogue.
  kv::Name title = "Title";
  kv::Name desc = "Desc";
  kv::Name cost = "0.99";
  // False hides the template from the store screen.
  bool isAvailable = true;
  // A good that is never sold: it is won as a mission prize (a "Prizes/PrizeShip" template names
  // it), so the store shows it locked until the player owns it.
  bool prizeOnly = false;

  static void describe(kv::FieldList& fields);
};

}  // namespace game

template <>
struct kv::EnumNames<game::StoreMeta::ItemType> {
  static constexpr std::array<std::string_view, 2> names{"VirtualGood", "VirtualCurrency"};
};

template <>
struct kv::EnumNames<game::StoreMeta::WeaponType> {
  static constexpr std::array<std::string_view, 3> names{"Bullet", "Laser", "HomingMissle"};
};
