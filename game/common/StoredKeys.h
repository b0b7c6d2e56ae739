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

}  // namespace game::keys
