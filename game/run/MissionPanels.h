#pragma once

#include <array>

#include "engine/core/Name.h"

namespace kv {
class World;
}

namespace game {

// The interface objects of one mission slot, on the pause and retry screens.
struct MissionPanel {
  const char* mission;  // the slot: its stored type key, and the stem of its goal key
  kv::Name text;        // the mission's description
  kv::Name detail;      // its progress, "done / goal"
  kv::Name bar;         // an image filled to the progress
};

inline const std::array<MissionPanel, 3> kMissionPanels = {{
    {"Mission1", kv::Name("Mission1"), kv::Name("Mission1_detail"), kv::Name("Mission1BoostFull")},
    {"Mission2", kv::Name("Mission2"), kv::Name("Mission2_detail"), kv::Name("Mission2BoostFull")},
    {"Mission3", kv::Name("Mission3"), kv::Name("Mission3_detail"), kv::Name("Mission3BoostFull")},
}};

// What a slot without a mission shows instead of a description.
inline constexpr const char* kNoMissionText = "No missions yet";

// Fills the three mission panels of the screen: each description, then each progress text and
// bar from MissionHandler::EvaluateMission(slot, settle). A completed mission shows a full bar
// and "complete"; a progress figure shows "figure / goal" and a bar filled to figure ÷ the
// stored goal; any other answer shows as it is and leaves the bar alone. With `settle` (the
// retry screen) an answer of "reevaluate" shows nothing for that slot. Returns whether any slot
// answered "reevaluate", i.e. whether the screen should ask again later.
bool fillMissionPanels(const kv::World& world, bool settle);

}  // namespace game
