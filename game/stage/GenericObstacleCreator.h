#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/InlineFunction.h"

namespace game {

class ObjectPooler;

// A spawn point for single things: obstacles, stand-alone enemies, decorations and decals. It
// takes any object of the asked level from the pool on its own object, puts it here (pushing
// obstacles flush against one edge of the lane), makes sure it moves with the stage and
// switches it on. The ship switches creators off while it dies.
class GenericObstacleCreator : public kv::Behaviour {
  KV_BEHAVIOUR(GenericObstacleCreator)
 public:
  // Runs on the placed object while it is still switched off (a spawner's set-up).
  using PreActiveAction = kv::InlineFunction<void(kv::SceneObject&)>;

  static constexpr float kLaneHalfWidth = 7.5f;

  kv::Ref<ObjectPooler> objectPooler;
  bool active = true;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(active); }

  // The placed, active object, or null when switched off or the pool has nothing.
  kv::SceneObject* Create(std::string_view level, const PreActiveAction& preActiveAction = {});
  // Moves an obstacle's z so that it lies flush with one edge of the lane, each with even
  // chance.
  static void LeftOrRight(kv::SceneObject& placed);
  // The z that puts an obstacle `halfDepth` deep flush with an edge: the +z edge for a draw `r`
  // below one half, the -z edge otherwise.
  static float laneEdgeZ(float r, float halfDepth);

 private:
  void awake() override;
};

}  // namespace game
