#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/FramePoolAllocator.h"
#include "engine/tween/Tweens.h"
#include "game/effects/BounceSquish.h"

namespace kv {
class Renderer;
}

namespace game {

class PlayerController;

// A group of pooled enemies (or coins) that arrives together. A formation assembles itself
// from the pool of its spawn point as soon as it exists, choosing which type goes where by its
// enemy pattern, flies its members in with its entry style, and then hands them to the stage
// movement with a bounce effect. It tidies itself away once it is off screen and empty.
//
// This base holds what grid and V formations share; they replace its enable handling with
// their own assembly.
class EnemyFormation : public kv::Behaviour {
  KV_BEHAVIOUR(EnemyFormation)
 public:
  enum class SpawnLocation { Air = 0, Ground = 1, Coin = 2 };
  enum class EnemyPattern {
    Homogenous = 0,
    Random = 1,
    CycleRows = 2,
    CycleColumns = 3,
    Checkerboard = 4
  };
  enum class EntryStyle {
    None = 0,
    Individual = 1,
    SweepFromSide = 2,
    RainFromAbove = 3,
    FrontToBackFromAbove = 4
  };

  kv::Ref<kv::SceneObject> spawner;
  BounceSquish::EffectMode effectMode = BounceSquish::EffectMode::None;
  SpawnLocation spawnLocation = SpawnLocation::Air;
  EnemyPattern enemyPattern = EnemyPattern::Homogenous;
  EntryStyle entryStyle = EntryStyle::None;
  // Distinct enemy types a pattern cycles through; every cycling rule divides by it.
  std::uint16_t enemyVariation = 3;
  // On the frame pool, like the lists below: formations are copied and destroyed all through
  // play, and each fills its lists again.
  kv::FramePoolVector<kv::Ref<kv::SceneObject>> enemies;
  kv::Ref<PlayerController> pc;
  int enterCompleteCount = 0;

  static void describe(kv::FieldList& fields);
  // The scene object a formation of that spawn location takes its members from.
  static kv::Name spawnPointName(SpawnLocation location);

  // Starts the entry of every member; called at the end of assembling.
  void Enter();
  // One member has finished its entry.
  void EnterComplete(kv::SceneObject& enemy);
  // Every member is in place: members bounce and scroll with the stage from now on.
  void EnterCompleteFormation();
  void DestroyIfEmpty();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Finds the spawn point of `spawnLocation` and the player ship.
  void findSpawner();
  void findPlayer();
  // A member from the spawner's pool: `withName` empty for any type of `level`.
  kv::SceneObject* request(std::string_view withName, std::string_view level);
  // A member of the same type as the one at index `k` of `enemies`.
  kv::SceneObject* copy(std::size_t k, std::string_view level);
  // The same, or a member of any type when `enemies` has no entry `k`.
  kv::SceneObject* copyOrAny(int k, std::string_view level);
  // Makes a pooled copy a member standing at `worldPosition`.
  void adopt(kv::SceneObject& member, const kv::Vec3& worldPosition);
  // Destroyed when no child is left; switched off when none of its renderers is on screen.
  void checkIsEmpty();
  std::size_t count() const { return enemies.size(); }
  // `enemyVariation`, at least 1; a template with 0 is reported once per formation.
  int variation();

 private:
  bool isMember(const kv::SceneObject& object) const;
  // One more member is in place; the last one completes the formation.
  void countArrival();
  // `member`, shot down, now joins `taker`: if its entry here has not ended, its entry tween
  // (which the taker cancels) never reports, so it counts as arrived and the members left land.
  void handOver(kv::SceneObject& member, const EnemyFormation& taker);
  void releaseMembers();
  // Flight speed over its minimum: entries are quicker when the ship flies faster.
  float speedRatio() const;

  kv::FramePoolVector<kv::Renderer*> renderers_;
  // The tween that reports each member's arrival, by its index in `enemies`; 0 for none.
  kv::FramePoolVector<kv::TweenId> arrivals_;
  bool variationReported_ = false;
};

}  // namespace game

template <>
struct kv::EnumNames<game::EnemyFormation::SpawnLocation> {
  static constexpr std::array<std::string_view, 3> names{"Air", "Ground", "Coin"};
};
template <>
struct kv::EnumNames<game::EnemyFormation::EnemyPattern> {
  static constexpr std::array<std::string_view, 5> names{"Homogenous", "Random", "CycleRows",
                                                         "CycleColumns", "Checkerboard"};
};
template <>
struct kv::EnumNames<game::EnemyFormation::EntryStyle> {
  static constexpr std::array<std::string_view, 5> names{"None", "Individual", "SweepFromSide",
                                                         "RainFromAbove", "FrontToBackFromAbove"};
};
