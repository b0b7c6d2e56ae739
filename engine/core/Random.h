#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Math.h"

namespace kv {

// An independent sequence of random numbers (xoshiro256** with splitmix64 seeding: fast, small
// state, the same numbers everywhere). Random draws from one; a system whose draws must not
// shift the run's sequence (which a seed and the input repeat) keeps its own.
class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 1) { this->seed(seed); }
  void seed(std::uint64_t seed);
  std::uint64_t next();

  // The same mappings as Random's, drawn from this sequence.
  float value();
  float range(float min, float max);
  Vec3 insideUnitSphere();
  Vec3 onUnitSphere();

  // The generator's words, and the draws made since it was last seeded.
  std::array<std::uint64_t, 4> state() const {
    return {state_[0], state_[1], state_[2], state_[3]};
  }
  std::uint64_t draws() const { return draws_; }

 private:
  std::uint64_t state_[4];
  std::uint64_t draws_ = 0;
};

// The game's one random source, seeded once per run so that a run with a given seed and
// input repeats exactly. Results do not depend on the standard library's distributions.
class Random {
 public:
  static void seed(std::uint64_t seed);
  // The seed last given (1 before any), from which other sequences can be derived.
  static std::uint64_t seedValue();
  // Uniform in [0, 1]; both ends can come up.
  static float value();
  // Integer in [min, max): the upper end is excluded (min when the range is empty).
  static int range(int min, int max);
  // Float in [min, max]: both ends included.
  static float range(float min, float max);
  // A point inside the unit sphere and a unit vector, each uniformly distributed.
  static Vec3 insideUnitSphere();
  static Vec3 onUnitSphere();
  static std::uint64_t next();

  // Where the source stands, for comparing two runs: its generator's words, and the raw draws
  // made since it was last seeded.
  static std::array<std::uint64_t, 4> state();
  static std::uint64_t draws();

  // The mappings from one raw draw of next() (or one value()) onto the results above. They
  // are what decides whether an end of a range can come up, so they are open to checking.
  static float unitFromBits(std::uint64_t bits);
  static int rangeFromBits(int min, int max, std::uint64_t bits);
  static float rangeFromUnit(float min, float max, float unit);
};

}  // namespace kv
