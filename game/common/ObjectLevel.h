#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The difficulty level a pooled template belongs to; pools file copies by its name.
enum class objectLevel { Level1 = 0, Level2 = 1, Level3 = 2, ANY = 3 };

// Marks a template with its difficulty level. It has no behaviour of its own.
class ObjectLevel : public kv::Behaviour {
  KV_BEHAVIOUR(ObjectLevel)
 public:
  objectLevel level = objectLevel::Level1;

  static void describe(kv::FieldList& fields);
  static std::string_view levelName(objectLevel level);
};

}  // namespace game

template <>
struct kv::EnumNames<game::objectLevel> {
  static constexpr std::array<std::string_view, 4> names{"Level1", "Level2", "Level3", "ANY"};
};
