#include "app/drive/InventorySteps.h"

#include <cstdint>
#include <limits>
#include <string>

#include "game/store/GoodsInventory.h"

namespace kv::app::drive {
namespace {

class GiveStep final : public Step {
 public:
  GiveStep(std::string item, std::int64_t amount) : item_(std::move(item)), amount_(amount) {}

  StepOutcome advance(DriveContext&) override {
    const kv::InventoryResult<> given = game::GoodsInventory::instance().Give(item_, amount_);
    if (!given) return StepOutcome::failed(given.message());
    return StepOutcome::held();
  }

 private:
  std::string item_;
  std::int64_t amount_;
};

}  // namespace

StepPtr readGive(StepArguments& words) {
  std::string item = words.text("ITEM");
  const int amount = words.wholeNumberIn("N", 0, std::numeric_limits<int>::max());
  return std::make_unique<GiveStep>(std::move(item), amount);
}

}  // namespace kv::app::drive
