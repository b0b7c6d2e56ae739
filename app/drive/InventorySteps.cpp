/*
 * Credits goods to the player's inventory from a script. readGive builds a step whose advance
 * finishes in one call, and giveToPlayer does the crediting for that step and for a replay alike,
 * so both get the inventory's own reason when it refuses.
 */
#include "app/drive/InventorySteps.h"

#include <cstdint>
#include <limits>
#include <string>

#include "app/replay/ReplayRecorder.h"
#include "game/store/GoodsInventory.h"

namespace kv::app::drive {
namespace {

class GiveStep final : public Step {
 public:
  GiveStep(std::string item, std::int64_t amount) : item_(std::move(item)), amount_(amount) {}

  StepOutcome advance(DriveContext& context) override {
    // A refusal returns before the recorder is told, so a recording holds just the credits that
    // took effect.
    if (std::optional<std::string> refused = giveToPlayer(item_, amount_)) {
      return StepOutcome::failed(std::move(*refused));
    }
    // Not input, so the replay would not have it otherwise.
    if (context.recorder) context.recorder->given(item_, amount_);
    return StepOutcome::held();
  }

 private:
  std::string item_;
  std::int64_t amount_;
};

}  // namespace

std::optional<std::string> giveToPlayer(const std::string& item, std::int64_t amount) {
  const kv::InventoryResult<> given = game::GoodsInventory::instance().Give(item, amount);
  if (!given) return given.message();
  return std::nullopt;
}

StepPtr readGive(StepArguments& words) {
  std::string item = words.text("ITEM");
  const int amount = words.wholeNumberIn("N", 0, std::numeric_limits<int>::max());
  return std::make_unique<GiveStep>(std::move(item), amount);
}

}  // namespace kv::app::drive
