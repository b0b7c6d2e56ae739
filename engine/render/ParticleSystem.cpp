/*
 * Emits, ages and moves particles kept in one vector. play() resets the clock and fires the burst;
 * each simulate() call then ages and moves the living particles before emitting what the rate owes
 * for that time. The component joins the current RenderSystem when it goes live and leaves it when
 * it turns dormant or is destroyed.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"

namespace kv {
namespace {

constexpr std::uint64_t kFirstSeed = 0x9e3779b97f4a7c15ull;
// Every new Generator draws its seed from this shared state, so creation order decides the
// sequences. After restartSeeds(), generators created in the same order repeat them.
std::uint64_t gSeeds = kFirstSeed;

std::uint64_t splitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

ParticleSystem::Generator::Generator() : state(splitMix(gSeeds)) {}

void ParticleSystem::restartSeeds() {
  gSeeds = kFirstSeed;
}

float ParticleSystem::Generator::next01() {
  // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never rounds up
  // to 1.
  return static_cast<float>(splitMix(state) >> 40) / static_cast<float>(1ull << 24);
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
  if (slot_.index >= 0 && RenderSystem::hasCurrent()) RenderSystem::current().remove(*this);
}

void ParticleSystem::describe(FieldList& fields) {
  fields.KV_FIELD(emitting)
      .KV_FIELD(rate)
      .KV_FIELD(maxParticles)
      .KV_FIELD(minSize)
      .KV_FIELD(maxSize)
      .KV_FIELD(minLifetime)
      .KV_FIELD(maxLifetime)
      .KV_FIELD(startSpeed)
      .KV_FIELD(startColor)
      .KV_FIELD(colorOverLifetime)
      .KV_FIELD(shape)
      .KV_FIELD(radius)
      .KV_FIELD(angle)
      .KV_FIELD(burst)
      .KV_FIELD(playOnAwake)
      .KV_FIELD(loop)
      .KV_FIELD(duration)
      .KV_FIELD(worldSpace);
}

void ParticleSystem::play() {
  playing_ = true;
  elapsed_ = 0.0f;
  emissionDebt_ = 0.0f;
  // Living particles are kept, and the burst gets only the room they leave; restart() clears them
  // first.
  emit(burst);
}

void ParticleSystem::stop() {
  playing_ = false;
  // Stopped before it woke (by a behaviour of the same copy waking first): it stays stopped.
  if (!isLive()) stoppedBeforeLive_ = true;
}

void ParticleSystem::clear() {
  particles_.clear();
}

void ParticleSystem::restart() {
  stop();
  clear();
  play();
}

void ParticleSystem::reserveBuffer() {
  if (particles_.capacity() < static_cast<std::size_t>(std::max(maxParticles, 0))) {
    particles_.reserve(static_cast<std::size_t>(maxParticles));
  }
}

void ParticleSystem::emit(int count) {
  reserveBuffer();
  // Negative when setParticles() stored more than maxParticles or the limit was lowered since; the
  // loop then adds nothing.
  const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
  for (int i = 0, n = std::min(count, room); i < n; ++i) emitOne();
}

void ParticleSystem::emitOne() {
  ParticlePoint p;
  p.size = minSize + (maxSize - minSize) * random_.next01();
  p.lifetime = std::max(minLifetime + (maxLifetime - minLifetime) * random_.next01(), 1e-4f);
  p.color = startColor;
  Vec3 position{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  if (shape == ParticleShape::Sphere) {
    // A uniform direction, then a distance that fills the ball evenly.
    const float z = 2.0f * random_.next01() - 1.0f;
    const float a = glm::two_pi<float>() * random_.next01();
    const float across = std::sqrt(std::max(1.0f - z * z, 0.0f));
    direction = {across * std::cos(a), across * std::sin(a), z};
    // Volume grows with the cube of the distance, hence the cube root: half the particles start
    // beyond 0.79 of the radius.
    position = direction * (radius * std::cbrt(random_.next01()));
  } else {
    // A point of the unit disc; particles from its rim lean out the full cone angle.
    const float r = std::sqrt(random_.next01());
    const float a = glm::two_pi<float>() * random_.next01();
    const Vec2 disc{r * std::cos(a), r * std::sin(a)};
    position = Vec3(disc * radius, 0.0f);
    // The clamp stays short of 90 degrees, where the tangent has no finite value. At 45 the spread
    // is 1: a rim particle leans 45 degrees, one halfway out about 27.
    const float spread = std::tan(glm::radians(std::clamp(angle, 0.0f, 89.0f)));
    direction = glm::normalize(Vec3(disc * spread, 1.0f));
  }
  p.velocity = direction * startSpeed;
  if (worldSpace) {
    const Transform& t = transform();
    p.position = t.transformPoint(position);
    // Only the rotation is applied, so the object's scale does not change the speed.
    p.velocity = t.rotation() * p.velocity;
  } else {
    p.position = position;
  }
  particles_.push_back(p);
}

void ParticleSystem::setParticles(std::span<const ParticlePoint> particles) {
  particles_.assign(particles.begin(), particles.end());
}

Color ParticleSystem::lifetimeColor(float t) const {
  if (colorOverLifetime.empty()) return colors::white;
  if (colorOverLifetime.size() == 1) return colorOverLifetime.front();
  // With three colours, t = 0.75 gives 1.5, halfway between the second and third. At t = 1 it is
  // 2, and `low` is held at 1 so that low + 1 stays in the list.
  const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(colorOverLifetime.size() - 1);
  const auto low = std::min(static_cast<std::size_t>(at), colorOverLifetime.size() - 2);
  return lerp(colorOverLifetime[low], colorOverLifetime[low + 1], at - static_cast<float>(low));
}

void ParticleSystem::simulate(float seconds) {
  reserveBuffer();
  for (std::size_t i = 0; i < particles_.size();) {
    ParticlePoint& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and has not been aged yet, so i stays put. This does not
      // keep the particles in order.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.position += p.velocity * seconds;
    ++i;
  }
  if (!playing_) return;
  elapsed_ += seconds;
  const bool withinDuration = loop || elapsed_ <= duration;
  if (emitting && withinDuration && rate > 0.0f) {
    // Fractions carry over: at rate 10 and steps of 0.25 s, the first step owes 2.5 and emits 2,
    // the next owes 3 and emits 3.
    emissionDebt_ += rate * seconds;
    const int due = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(due);
    emit(due);
  }
  // Past its duration the system still counts as playing until the last particle is gone.
  if (!withinDuration && particles_.empty()) playing_ = false;
}

void ParticleSystem::onLive() {
  if (RenderSystem::hasCurrent()) RenderSystem::current().add(*this);
  if (playOnAwake && !stoppedBeforeLive_) play();
  stoppedBeforeLive_ = false;
}

void ParticleSystem::onDormant() {
  if (RenderSystem::hasCurrent()) RenderSystem::current().remove(*this);
}

}  // namespace kv
