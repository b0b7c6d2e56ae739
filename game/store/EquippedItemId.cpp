/*
 * Returns an owned copy of the equipped good's id, so the caller's text does not depend on the
 * inventory's record.
 */
#include "game/store/EquippedItemId.h"

#include "engine/core/Log.h"
#include "game/store/GoodsInventory.h"

namespace game {

std::string equippedItemId(std::string_view category) {
  auto equipped = GoodsInventory::instance().EquippedInCategory(category);
  if (!equipped) {
    kv::log::error("No equipped good in \"" + std::string(category) + "\": " + equipped.message());
    return {};
  }
  return std::string(equipped.value()->itemId);
}

}  // namespace game
