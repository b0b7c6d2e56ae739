#pragma once

#include <string_view>

// The keys the game keeps the player's data under. They are the stored data's own names: a
// key renamed here loses what players have saved under the old one.
namespace game::keys {

// The plain settings store (kv::Settings), integers.
inline constexpr std::string_view MusicSetting = "MusicSetting";
inline constexpr std::string_view GraphicsSetting = "GraphicsSetting";
inline constexpr std::string_view HasSeenGuide = "HasSeenGuide";

// The secure settings store (kv::SecureSettings): the records.
inline constexpr std::string_view HighScore = "HighScore";
inline constexpr std::string_view DistanceHighScore = "DistanceHighScore";
inline constexpr std::string_view DistanceLifetime = "DistanceLifetime";
inline constexpr std::string_view EnemyKillsLifetime = "EnemyKillsLifetime";
inline constexpr std::string_view CoinsLifetime = "CoinsLifetime";
// Seconds flown over all runs: what the lifetime totals posted to the leaderboards were earned in.
inline constexpr std::string_view FlightSecondsLifetime = "FlightSecondsLifetime";

// The secure settings store: the missions. Each slot keeps its type key ("Type1" to "Type7")
// under its own name and its goal under the name followed by "Goal"; each type keeps the level
// its next mission gets under "Mission" + type key + "Level" ("MissionType3Level").
inline constexpr std::string_view Mission1 = "Mission1";
inline constexpr std::string_view Mission2 = "Mission2";
inline constexpr std::string_view Mission3 = "Mission3";
inline constexpr std::string_view GoalSuffix = "Goal";
inline constexpr std::string_view MissionTypeLevelPrefix = "Mission";
inline constexpr std::string_view MissionTypeLevelSuffix = "Level";

// The secure settings store: the prizes. "Has_" + a prize ship template's name is true once that
// ship has been given; "PendingPrize" names the prize template whose chest is on show and whose
// reward is not credited yet (empty otherwise).
inline constexpr std::string_view HasPrizePrefix = "Has_";
inline constexpr std::string_view PendingPrize = "PendingPrize";

}  // namespace game::keys
