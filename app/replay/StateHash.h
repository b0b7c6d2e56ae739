#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace kv {
class World;
class PlayerData;
}  // namespace kv

namespace kv::app {

// Frames of the virtual clock in a second (1/90 s each): a replay checks the hash after every
// kFramesPerSecond frames, and second N is the moment after frame 90 N - 1 (before frame 90 N).
inline constexpr std::uint64_t kFramesPerSecond = 90;

// A digest of the game between two frames: what a player could see and what the stored data
// holds, so that two runs with the same seed and the same input can be compared second by
// second. It is made of parts, each a 32-bit FNV-1a digest of exact values (floats by their
// bits), and written as 8 hexadecimal digits a part in this order:
//   ship     the position and rotation of the ship (the active object tagged "Player")
//   objects  how many objects are active, and the name and world position, rotation and scale
//            of each, in lookup order
//   run      the run statistics (coins, distances, score, kills, boost tank, whether it may
//            boost and has boosted), the sector, the scaled clock and the time scale
//   random   the random source's generator state and the number of draws since seeding
//   stores   the plain settings, every secure setting (opened), every balance and the
//            equipped good of each category
struct StateHash {
  enum Part { Ship, Objects, Run, RandomSource, Stores, kPartCount };
  static constexpr int kHexDigits = 8 * kPartCount;

  std::array<std::uint32_t, kPartCount> parts{};

  // What a message shows a person of each part: the values behind a digest that differs.
  bool hasShip = false;
  Vec3 shipPosition{0.0f};
  long long score = 0;
  long long objects = 0;
  std::uint64_t draws = 0;
  long long coins = 0;

  std::string hex() const;
  // Nothing unless `text` is kHexDigits hexadecimal digits.
  static std::optional<StateHash> fromHex(std::string_view text);

  // The part as a message names it ("ship position") and what it shows now ("ship at ...").
  static std::string_view partName(Part part);
  std::string describe(Part part) const;
  // Every part, as a comment after a recorded hash: "ship at (-5, 2, 0.31), score 1200, ...".
  std::string describeAll() const;
};

// The digest of the running game now.
StateHash hashState(const World& world, PlayerData& data);

}  // namespace kv::app
