/*
 * Keeps a ball of stars around its object and hands them to the particle system every frame.
 * start() must come before the first update, as it prepares the squared distances and seeds the
 * star stream.
 */
#include "game/stage/StarField.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace game {
namespace {

// Told apart from the other sequences drawn from the run's seed.
constexpr std::uint64_t kStarSequence = 0x53544152ULL;

}  // namespace

void StarField::start() {
  thisTransform = kv::Ref<kv::SceneObject>(&object());
  // Squared once here, so a later change to starDistance does not move the limit that
  // updateStars() tests against.
  starDistanceSqr = starDistance * starDistance;
  starClipDistanceSqr = starClipDistance * starClipDistance;
  // The same run seed gives the same star draws again.
  placings_.seed(kv::Random::seedValue() ^ kStarSequence);
}

void StarField::update() {
  const kv::SceneObject* centre = thisTransform.get();
  if (!centre) return;
  updateStars(centre->transform().position());
  if (auto* system = getComponent<kv::ParticleSystem>()) system->setParticles(points);
}

void StarField::createStars(const kv::Vec3& centre) {
  // A negative starsMax counts as zero, which leaves the list empty.
  points.resize(static_cast<std::size_t>(std::max(starsMax, 0)));
  for (kv::ParticlePoint& star : points) {
    star.position = centre + placings_.insideUnitSphere() * starDistance;
    star.color = kv::colors::white;
    star.size = starSize;
  }
}

void StarField::updateStars(const kv::Vec3& centre) {
  if (points.empty()) createStars(centre);
  for (kv::ParticlePoint& star : points) {
    float distanceSqr = glm::dot(star.position - centre, star.position - centre);
    if (distanceSqr > starDistanceSqr) {
      star.position = centre + placings_.onUnitSphere() * starDistance;
      distanceSqr = glm::dot(star.position - centre, star.position - centre);
    }
    // Rounding can leave a star just placed on the surface slightly outside; it then keeps its old
    // colour and size this frame.
    if (distanceSqr <= starDistanceSqr) {
      // With a clip distance of 1, a star 0.5 away gets 0.25 of its opacity and size. A clip
      // distance of zero skips the division and shows stars in full.
      const float fade =
          starClipDistanceSqr > 0.0f ? glm::min(distanceSqr / starClipDistanceSqr, 1.0f) : 1.0f;
      star.color = kv::Color(1.0f, 1.0f, 1.0f, fade);
      star.size = fade * starSize;
    }
  }
}

}  // namespace game
