/*
 * Checks a replay against its recording by comparing the game's state hash at a given second.
 * readHash validates both words and builds the condition; dueFrame() tells `expect` which frame to
 * wait for, and unmet() hashes the world and player data at the moment of asking.
 */
#include "app/drive/HashCondition.h"

#include <limits>

#include "app/drive/ScriptTokens.h"
#include "app/replay/StateHash.h"
#include "engine/Engine.h"

namespace kv::app::drive {
namespace {

class HashCondition final : public Condition {
 public:
  HashCondition(std::uint64_t second, StateHash expected) : second_(second), expected_(expected) {}

  // Compares part by part, so the reason can name each part that differs and what it shows now;
  // the full current hash follows at the end.
  std::optional<std::string> unmet(DriveContext& context) const override {
    const StateHash now = hashState(context.engine.world(), context.engine.playerData());
    std::string differences;
    for (int part = 0; part < StateHash::kPartCount; ++part) {
      const auto index = static_cast<std::size_t>(part);
      if (now.parts[index] == expected_.parts[index]) continue;
      const auto which = static_cast<StateHash::Part>(part);
      differences += differences.empty() ? "" : ", ";
      differences += std::string(StateHash::partName(which)) + " (now " + now.describe(which) + ")";
    }
    if (differences.empty()) return std::nullopt;
    return "second " + std::to_string(second_) + " differs in " + differences + ": the hash is " +
           now.hex();
  }

  // Second 0 gives frame 0, which lets `expect` check the state before the first frame runs.
  std::optional<std::uint64_t> dueFrame() const override { return second_ * kFramesPerSecond; }

 private:
  std::uint64_t second_;
  StateHash expected_;
};

}  // namespace

ConditionPtr readHash(StepArguments& words) {
  const std::uint64_t second = words.count("SECOND");
  const std::string hex = words.text("HEX");
  if (words.failed()) return nullptr;
  // Dividing the limit keeps the product in dueFrame() from wrapping round to a small, wrong frame
  // number.
  if (second > std::numeric_limits<std::uint64_t>::max() / kFramesPerSecond) {
    words.fail("SECOND " + std::to_string(second) + " is beyond any run");
    return nullptr;
  }
  const std::optional<StateHash> expected = StateHash::fromHex(hex);
  if (!expected) {
    words.fail("HEX must be " + std::to_string(StateHash::kHexDigits) +
               " hexadecimal digits, not " + quotedText(hex));
    return nullptr;
  }
  return std::make_unique<HashCondition>(second, *expected);
}

}  // namespace kv::app::drive
