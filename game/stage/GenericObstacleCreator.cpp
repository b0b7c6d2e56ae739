/*
 * Takes an object from the pool, places and prepares it while it is still off, and switches it on
 * last, so its enable hooks already see the final position and set-up.
 */
#include "game/stage/GenericObstacleCreator.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/common/Tags.h"
#include "game/enemies/ObjectPooler.h"
#include "game/stage/GenericObstacleMove.h"

namespace game {

void GenericObstacleCreator::awake() {
  objectPooler = getComponent<ObjectPooler>();
}

kv::SceneObject* GenericObstacleCreator::Create(std::string_view level,
                                                const PreActiveAction& preActiveAction) {
  if (!active) return nullptr;
  ObjectPooler* pool = objectPooler.get();
  kv::SceneObject* placed = pool ? pool->GetPooledObject("", level) : nullptr;
  if (!placed) return nullptr;
  // The position comes before LeftOrRight, which changes only z and would otherwise be
  // overwritten.
  placed->transform().setPosition(transform().position());
  if (placed->compareTag(tags::Obstacle)) LeftOrRight(*placed);
  // Pooled objects keep the mover from an earlier use, so it is added only once.
  if (!placed->getComponent<GenericObstacleMove>()) placed->addComponent<GenericObstacleMove>();
  if (preActiveAction) preActiveAction(*placed);
  placed->setActive(true);
  return placed;
}

float GenericObstacleCreator::laneEdgeZ(float r, float halfDepth) {
  // With a half depth of 1.5, a draw of 0.2 gives z = 6 and a draw of 0.7 gives z = -6.
  return r < 0.5f ? kLaneHalfWidth - halfDepth : halfDepth - kLaneHalfWidth;
}

void GenericObstacleCreator::LeftOrRight(kv::SceneObject& placed) {
  const float r = kv::Random::value();
  // Without a mesh the half depth stays 0, which puts the object's origin on the edge itself.
  float halfDepth = 0.0f;
  if (const auto* filter = placed.getComponent<kv::MeshFilter>()) {
    if (const kv::render::Mesh* mesh = filter->mesh()) halfDepth = mesh->bounds().extents().z;
  }
  kv::Vec3 at = placed.transform().position();
  at.z = laneEdgeZ(r, halfDepth);
  placed.transform().setPosition(at);
}

}  // namespace game
