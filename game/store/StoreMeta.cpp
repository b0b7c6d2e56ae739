/*
 * Registers the store data of a goods template as named fields, in the order of declaration.
 */
#include "game/store/StoreMeta.h"

namespace game {

void StoreMeta::describe(kv::FieldList& fields) {
  fields.KV_FIELD(itemType)
      .KV_FIELD(weaponLevel)
      .KV_FIELD(weaponType)
      .KV_FIELD(ItemID)
      .KV_FIELD(title)
      .KV_FIELD(desc)
      .KV_FIELD(cost)
      .KV_FIELD(isAvailable)
      .KV_FIELD(prizeOnly);
}

}  // namespace game
