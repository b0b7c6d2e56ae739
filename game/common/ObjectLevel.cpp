/*
 * Describes the level field and looks names up by enum value, so the name table must keep the
 * enumerators' order.
 */
#include "game/common/ObjectLevel.h"

namespace game {

void ObjectLevel::describe(kv::FieldList& fields) {
  fields.KV_FIELD(level);
}

std::string_view ObjectLevel::levelName(objectLevel level) {
  return kv::EnumNames<objectLevel>::names[static_cast<std::size_t>(level)];
}

}  // namespace game
