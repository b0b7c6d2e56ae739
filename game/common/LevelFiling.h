#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/common/ObjectLevel.h"

namespace game {

// The five difficulty lists that pools and spawners file their entries into ("Level1",
// "Level1.5", "Level2", "Level2.5", "Level3"), which lists an entry of a given object level
// joins, and which list a request for a level name searches.
class LevelFiling {
 public:
  static constexpr int kListCount = 5;

  // The list searched for a level name; no name or an unknown one searches the Level1 list.
  static int listFor(std::string_view levelName);
  // Whether an entry whose template is of `level` joins list `index`: Level1 the Level1 and
  // Level1.5 lists, Level2 the Level1.5, Level2 and Level2.5 lists, Level3 only its own, ANY all.
  static bool joins(objectLevel level, int index);

  // Appends `entry` to every list of `lists` (in list order) that its level joins.
  template <class List>
  static void file(objectLevel level, const std::array<List*, kListCount>& lists,
                   const typename List::value_type& entry) {
    for (int index = 0; index < kListCount; ++index) {
      if (joins(level, index)) lists[static_cast<std::size_t>(index)]->push_back(entry);
    }
  }

  // Files every template of `templates` by the ObjectLevel it carries; `unfiled(template)` hears
  // of each one without, which is never chosen.
  template <class Unfiled>
  static void fileTemplates(const std::vector<kv::TemplateRef>& templates,
                            const std::array<std::vector<kv::TemplateRef>*, kListCount>& lists,
                            Unfiled&& unfiled) {
    for (const kv::TemplateRef& entry : templates) {
      const kv::SceneObject* original = entry.get();
      const ObjectLevel* level = original ? original->getComponent<ObjectLevel>() : nullptr;
      if (level) {
        file(level->level, lists, entry);
      } else {
        unfiled(entry);
      }
    }
  }
};

}  // namespace game
