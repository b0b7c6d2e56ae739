/*
 * Writes mission descriptions, progress texts and bars into the loaded screen, skipping labels and
 * bars it cannot find. fillMissionPanels() makes two passes: the first writes the descriptions and
 * notes which slots have a mission, the second lets fillProgress() turn each answer from
 * MissionHandler, a keyword or a number in text form, into a detail text and a bar.
 */
#include "game/run/MissionPanels.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/World.h"
#include "engine/storage/SecureSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/FindComponent.h"
#include "game/scoring/MissionHandler.h"

namespace game {
namespace {

constexpr std::string_view kComplete = "complete";
constexpr std::string_view kReevaluate = "reevaluate";

// True only if the whole text is one number: "12" passes, while "12 km" and an empty text fail.
bool readNumber(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, failure] = std::from_chars(text.data(), end, out);
  return failure == std::errc() && ptr == end && !text.empty();
}

void setText(const kv::World& world, kv::Name name, std::string_view text) {
  if (auto* label = findComponent<kv::Text>(world, name)) label->setText(text);
}

void setFill(const kv::World& world, kv::Name name, float amount) {
  if (auto* bar = findComponent<kv::Image>(world, name))
    bar->fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// Fills one slot's progress; returns whether it asked to be evaluated again.
bool fillProgress(const kv::World& world, const MissionPanel& panel, bool settle) {
  const std::string result = MissionHandler::EvaluateMission(panel.mission, settle);
  if (result == kComplete) {
    setFill(world, panel.bar, 1.0f);
    setText(world, panel.detail, result);
    return false;
  }
  // Without settle this answer falls through, fails to parse as a number and is shown as it
  // stands.
  if (settle && result == kReevaluate) {
    setText(world, panel.detail, "");
    return true;
  }
  float done = 0.0f;
  if (!readNumber(result, done)) {
    setText(world, panel.detail, result);
    return false;
  }
  setText(world, panel.detail, result + " / " + MissionHandler::GetMissionGoal(panel.mission));
  // A goal that is not stored reads as 0, and the test below then gives an empty bar instead of
  // dividing by zero. A figure of 30 with a goal of 120 fills 0.25.
  const int goal = kv::SecureSettings::getInt(std::string(panel.mission) + "Goal", 0);
  setFill(world, panel.bar, goal > 0 ? done / static_cast<float>(goal) : 0.0f);
  return false;
}

}  // namespace

bool fillMissionPanels(const kv::World& world, bool settle) {
  // Noted before the first evaluation, so the second pass relies on what the first one read.
  bool hasMission[kMissionPanels.size()] = {};
  for (std::size_t i = 0; i < kMissionPanels.size(); ++i) {
    const MissionPanel& panel = kMissionPanels[i];
    const std::string text = MissionHandler::GetMissionString(panel.mission);
    hasMission[i] = !text.empty();
    setText(world, panel.text, hasMission[i] ? std::string_view(text) : kNoMissionText);
  }
  bool again = false;
  for (std::size_t i = 0; i < kMissionPanels.size(); ++i) {
    const MissionPanel& panel = kMissionPanels[i];
    if (!hasMission[i]) {
      // Nothing to measure: an empty track rather than "unknown / 0".
      setText(world, panel.detail, "");
      setFill(world, panel.bar, 0.0f);
      continue;
    }
    // The call stands left of the || so that a slot is still filled after an earlier one has
    // answered true.
    again = fillProgress(world, panel, settle) || again;
  }
  return again;
}

}  // namespace game
