/*
 * Builds walls as a small state machine driven by stage progress. On each frame update() picks one
 * step from the progress and the shared BuildWall flag, while FlipWallCoin() runs on a timer and
 * decides whether a new wall may begin. The building methods hand over through LastWall, the piece
 * from which spacing is measured, and StartWall, a start cap still waiting for its first piece.
 * AlignWall() is a routine that goes on over later frames.
 */
#include "game/stage/WallObstacleCreator.h"

#include <limits>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"
#include "game/common/ActivateTree.h"
#include "game/common/StoredKeys.h"
#include "game/common/Tags.h"
#include "game/enemies/ObjectPooler.h"
#include "game/stage/StageProgress.h"

namespace game {
namespace {

// Wall pieces always come from the first level's lists.
constexpr std::string_view kWallLevel = "Level1";
constexpr std::string_view kStartCap = "WallStart";
constexpr std::string_view kPlainPiece = "WallReal";
constexpr std::string_view kTurretPiece = "WallTurret";
constexpr std::string_view kEndCap = "WallEnd";

}  // namespace

void WallObstacleCreator::describe(kv::FieldList& fields) {
  fields.KV_FIELD(active).KV_METHOD(PauseWall).KV_METHOD(ResumeWall).KV_METHOD(FlipWallCoin);
}

void WallObstacleCreator::awake() {
  objectPooler = getComponent<ObjectPooler>();
}

void WallObstacleCreator::start() {
  stage = world().find(names::Stage);
  // The flag is static and outlives a single creator, so a value left by an earlier one is cleared
  // here.
  BuildWall = false;
  FlipCoin = false;
  invokeRepeating(&WallObstacleCreator::FlipWallCoin, 0.0f, kFlipSeconds);
}

void WallObstacleCreator::update() {
  const kv::SceneObject* ground = stage.get();
  const std::optional<float> progress = ground ? stageProgress(*ground) : std::nullopt;
  if (!progress) return;
  const float p = *progress;
  // The order of the tests matters. With a wall under way, progress 0 lays pieces, 24.7 closes the
  // wall and 30 drops it. Without one, -39 may begin a wall and 0 does nothing.
  if (p > kWindowEnd || p < kWindowStart) {
    BuildWall = false;  // a wall under way is dropped without an end cap
  } else if (p > kEndAfter && BuildWall) {
    EndWall();
  } else if (p > kWindowStart && p < kBeginBefore && !BuildWall) {
    if (FlipCoin) BeginWall();
  } else if (BuildWall) {
    BuildStandardWall();
  }
}

void WallObstacleCreator::FlipWallCoin() {
  // Walls wait until the player has been through the guide.
  if (kv::Settings::getInt(keys::HasSeenGuide, 0) != 1) {
    BuildWall = false;
    FlipCoin = false;
    return;
  }
  // Each flip replaces the one before, so a win that meets no begin window before the next flip is
  // lost.
  FlipCoin = kv::Random::value() < kWallChance;
}

kv::SceneObject* WallObstacleCreator::Create(std::string_view WallName, std::string_view Level) {
  if (!active) return nullptr;
  ObjectPooler* pool = objectPooler.get();
  kv::SceneObject* piece = pool ? pool->GetPooledObject(WallName, Level) : nullptr;
  if (!piece) return nullptr;
  piece->transform().setPosition(transform().position());
  piece->setActive(true);
  return piece;
}

// With the creator at x 20, a last piece at 19 is continued, since 19 is not below 18.5; one at 18
// is too far along and a new start cap is made.
void WallObstacleCreator::BeginWall() {
  BuildWall = true;
  // Pieces still close to the creator: the wall goes on from them, without a start cap.
  if (const kv::SceneObject* last = LastWall.get();
      last && !(last->transform().position().x < transform().position().x - kContinueWithin)) {
    return;
  }
  kv::SceneObject* cap = Create(kStartCap, kWallLevel);
  if (!cap) return;
  LastWall = cap;
  StartWall = cap;
  // Hidden until the cap has been aligned with the first piece.
  const kv::Transform& parts = cap->transform();
  // The bound on childCount() lets a cap with fewer than two parts through.
  for (std::size_t i = 0; i < 2 && i < parts.childCount(); ++i)
    parts.child(i)->object().setActive(false);
}

void WallObstacleCreator::BuildStandardWall() {
  const kv::SceneObject* last = LastWall.get();
  // With the creator at x 20, the next piece is laid once the last one is below x 10. Without a
  // last piece there is nothing to measure from, so none is laid.
  if (!last || !(last->transform().position().x < transform().position().x - kPieceLength)) return;
  const bool plain = kv::Random::value() < kPlainPieceChance;
  kv::SceneObject* piece = Create(plain ? kPlainPiece : kTurretPiece, kWallLevel);
  // A piece the pool could not give leaves the wall as it is; the next frame tries again.
  if (!piece) return;
  LastWall = piece;
  if (StartWall) {
    // The routine takes its references by value, so clearing StartWall afterwards does not disturb
    // it, and later pieces do not start another alignment.
    startRoutine(AlignWall(kAlignFrames, StartWall, piece, true));
    StartWall = {};
  }
}

void WallObstacleCreator::EndWall() {
  if (BuildWall) {
    // Switched off before the search below, which looks for the closest active piece and so passes
    // over this one.
    if (kv::SceneObject* last = LastWall.get()) last->setActive(false);
    if (kv::SceneObject* cap = Create(kEndCap, kWallLevel)) {
      if (kv::SceneObject* closest = FindClosestWall(*cap)) {
        cap->transform().setPosition(closest->transform().position());
        startRoutine(AlignWall(kAlignFrames, cap, closest, false));
      }
      // Recorded even when no piece was found to align with, so that the next BeginWall() measures
      // from the cap.
      LastWall = cap;
    }
  }
  BuildWall = false;
}

kv::Routine WallObstacleCreator::AlignWall(int Counter, kv::Ref<kv::SceneObject> so,
                                           kv::Ref<kv::SceneObject> so2, bool isStartWall) {
  for (int i = 0; i < Counter; ++i) {
    // Checked again on each pass, because either object may have gone while the routine was
    // waiting.
    if (!so || !so2) co_return;
    so->transform().setPosition(so2->transform().position());
    co_await kv::NextFrame{};
    if (isStartWall && so) activateTree(*so);
  }
}

kv::SceneObject* WallObstacleCreator::FindClosestWall(const kv::SceneObject& from) const {
  // Static so that its storage is reused between calls. The pointers in it are meant for the
  // current call alone.
  static std::vector<kv::SceneObject*> walls;
  walls.clear();
  world().findAllWithTag(tags::Wall, walls);
  kv::SceneObject* closest = nullptr;
  float nearest = std::numeric_limits<float>::infinity();
  const kv::Vec3 here = from.transform().position();
  for (kv::SceneObject* wall : walls) {
    const kv::Vec3 offset = wall->transform().position() - here;
    // Squared distances sort in the same order as distances and need no root: an offset of (3, 0,
    // 4) gives 25. Starting from infinity lets the first wall win, and an empty list returns null.
    const float distanceSquared = glm::dot(offset, offset);
    if (distanceSquared < nearest) {
      nearest = distanceSquared;
      closest = wall;
    }
  }
  return closest;
}

}  // namespace game
