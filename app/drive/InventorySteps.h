#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/drive/Step.h"
#include "app/drive/StepArguments.h"

namespace kv::app::drive {

// give ITEM N: credits the player's inventory with N of ITEM through its Give operation, as a
// run's coins or a prize would (an equippable good becomes owned whatever N is); fails with the
// inventory's reason (an item the catalogue lacks, a balance that would overflow).
StepPtr readGive(StepArguments& words);

// The same credit for a replay, which gives what its recording's steps gave: the inventory's
// reason when it refuses.
std::optional<std::string> giveToPlayer(const std::string& item, std::int64_t amount);

}  // namespace kv::app::drive
