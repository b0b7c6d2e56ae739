#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace kv {
class Animator;
}

namespace game {

class GameManager;

// The kinds of house a door leads into; the house scene places the player at the matching
// spawn point.
enum class HouseTypesEnum { BigHouse = 0, MedHouse = 1, SmallHouse = 2 };
}  // namespace game

template <>
struct kv::EnumNames<game::HouseTypesEnum> {
  static constexpr std::array<std::string_view, 3> names{"BigHouse", "MedHouse", "SmallHouse"};
};

namespace game {

// A door that takes the player to another scene: the first touch of the player's trigger fades
// the screen (the animator's "Fade"), remembers in the GameManager where to come back to (when
// leaving the outdoor scene, build index 1) and which house was entered, and a second later
// loads the scene `level_id`.
class Door_SceneChange : public kv::Behaviour {
  KV_BEHAVIOUR(Door_SceneChange)
 public:
  kv::Ref<kv::Animator> _animator;
  int level_id = 0;
  bool canFade = true;
  kv::Ref<GameManager> gameManager;
  HouseTypesEnum HouseType = HouseTypesEnum::BigHouse;

  static void describe(kv::FieldList& fields);

 private:
  void start() override;
  void onTriggerEnter(kv::Collider& other) override;
  kv::Routine changeScene();
};

}  // namespace game
