#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class ObjectPooler;

// Builds walls while a stage section scrolls in: in a window early in the scroll it may begin
// a wall with a start cap, then lays a plain or turret piece each time the last one has moved
// 10 units on, and near the end of the window closes the wall with an end cap on the nearest
// piece. Pieces come from the pool on the same object and are carried off by their own movers.
class WallObstacleCreator : public kv::Behaviour {
  KV_BEHAVIOUR(WallObstacleCreator)
 public:
  static constexpr float kWindowStart = -40.0f;
  static constexpr float kBeginBefore = -38.0f;
  static constexpr float kEndAfter = 24.5f;
  static constexpr float kWindowEnd = 25.0f;
  static constexpr float kPieceLength = 10.0f;
  static constexpr float kContinueWithin = 1.5f;
  static constexpr float kFlipSeconds = 5.0f;
  static constexpr float kWallChance = 0.15f;
  static constexpr float kPlainPieceChance = 0.75f;
  static constexpr int kAlignFrames = 10;

  // A wall is under construction. One flag for every creator and reader (the spawning director
  // makes decorations only while it is set).
  static inline bool BuildWall = false;

  kv::Ref<ObjectPooler> objectPooler;
  bool active = true;
  kv::Ref<kv::SceneObject> stage;
  kv::Ref<kv::SceneObject> LastWall;
  kv::Ref<kv::SceneObject> StartWall;
  bool FlipCoin = false;

  static void describe(kv::FieldList& fields);
  static void resetStatics() { BuildWall = false; }

  // The named piece of `level` from the pool, placed here and switched on; null when the
  // creator is switched off or the pool has none.
  kv::SceneObject* Create(std::string_view WallName, std::string_view Level);
  void FlipWallCoin();
  void BeginWall();
  void BuildStandardWall();
  void EndWall();
  void PauseWall() { BuildWall = false; }
  void ResumeWall() { BuildWall = true; }
  // Snaps `so` onto `so2` on `Counter` consecutive frames, so that it keeps up while both begin
  // to move; a start cap's hidden parts show again after the first frame.
  kv::Routine AlignWall(int Counter, kv::Ref<kv::SceneObject> so, kv::Ref<kv::SceneObject> so2,
                        bool isStartWall);
  // The active "Wall" piece nearest to `from`; the first found on a tie.
  kv::SceneObject* FindClosestWall(const kv::SceneObject& from) const;

 private:
  void awake() override;
  void start() override;
  void update() override;
};

}  // namespace game
