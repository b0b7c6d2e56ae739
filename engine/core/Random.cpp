/*
 * Turns raw 64-bit draws into floats, integers and points, for separate streams and for the one
 * shared generator behind Random. State advances and draws are counted in RandomStream::next(), so
 * two runs match only if they make the same calls in the same order. Random forwards to the shared
 * stream, while streams borrow Random's stateless mappings.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace kv {
namespace {

RandomStream& generator() {
  static RandomStream instance;
  return instance;
}

// Equals RandomStream's default seed, so seedValue() is right even before the first seed() call.
std::uint64_t lastSeed = 1;

std::uint64_t rotl(std::uint64_t x, int k) {
  // k must lie between 1 and 63, since a shift by 64 is undefined.
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void RandomStream::seed(std::uint64_t value) {
  draws_ = 0;
  for (std::uint64_t& word : state_) {
    // Each word is a reversible mix of a different value, so the four cannot all be zero, a state
    // the generator would never leave.
    value += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = value;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    word = z ^ (z >> 31);
  }
}

std::uint64_t RandomStream::next() {
  ++draws_;
  std::uint64_t* s = state_;
  const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
  // Taken before s[1] changes below.
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

void Random::seed(std::uint64_t seed) {
  lastSeed = seed;
  generator().seed(seed);
}

std::uint64_t Random::seedValue() {
  return lastSeed;
}

std::uint64_t Random::next() {
  return generator().next();
}

std::array<std::uint64_t, 4> Random::state() {
  return generator().state();
}

std::uint64_t Random::draws() {
  return generator().draws();
}

float Random::value() {
  return generator().value();
}

int Random::range(int min, int max) {
  // Draws even when the range is empty, so the sequence advances by one either way.
  return rangeFromBits(min, max, next());
}

float Random::range(float min, float max) {
  return generator().range(min, max);
}

float Random::unitFromBits(std::uint64_t bits) {
  // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable exactly.
  constexpr std::uint32_t kSteps = (1u << 24) - 1u;
  // A float holds 24-bit integers exactly, and the largest, 16777215, divides to exactly 1.
  return static_cast<float>(static_cast<std::uint32_t>(bits >> 40)) / static_cast<float>(kSteps);
}

int Random::rangeFromBits(int min, int max, std::uint64_t bits) {
  if (max <= min) return min;
  // Widened first because max - min can overflow an int. With min -2, max 3 and bits 12, the span
  // is 5, 12 % 5 is 2 and the result is 0.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(bits % span));
}

float Random::rangeFromUnit(float min, float max, float unit) {
  // std::lerp is exact at both ends; min + (max - min) * 1 can round past max.
  return std::lerp(min, max, unit);
}

Vec3 Random::insideUnitSphere() {
  return generator().insideUnitSphere();
}

Vec3 Random::onUnitSphere() {
  return generator().onUnitSphere();
}

float RandomStream::value() {
  return Random::unitFromBits(next());
}

float RandomStream::range(float min, float max) {
  return Random::rangeFromUnit(min, max, value());
}

Vec3 RandomStream::insideUnitSphere() {
  // Rejection sampling keeps the distribution uniform.
  for (;;) {
    // Braces evaluate left to right, so x, y and z take their draws in a fixed order. Each
    // rejected point costs three more draws.
    const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 RandomStream::onUnitSphere() {
  for (;;) {
    const Vec3 p = insideUnitSphere();
    const float length = glm::length(p);
    // Dividing by a length at or near zero would give no usable direction, so such points are
    // drawn again.
    if (length > 1e-4f) return p / length;
  }
}

}  // namespace kv
