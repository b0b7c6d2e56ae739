/*
 * Defines the shared tags and scene-object names as constants, in one namespace for tags and
 * another for names. They are inline, so all files that include the header share one object for
 * each constant.
 */
#pragma once

#include "engine/core/Name.h"

// Tags and scene-object names shared by several parts of the game.
namespace game::tags {
inline const kv::Name Player{"Player"};
inline const kv::Name Enemy{"Enemy"};
inline const kv::Name EnemyShot{"EnemyShot"};
inline const kv::Name Projectile{"Projectile"};
inline const kv::Name Obstacle{"Obstacle"};
inline const kv::Name Pole{"Pole"};
inline const kv::Name Shield{"Shield"};
inline const kv::Name SpawnPoint{"SpawnPoint"};
inline const kv::Name ScoreMarker{"ScoreMarker"};
inline const kv::Name Prize{"Prize"};
// HomeScreen and PauseScreen exist here as tags and again in game::names as object names. The two
// are separate constants with equal text, so a change to one does not reach the other.
inline const kv::Name HomeScreen{"HomeScreen"};
inline const kv::Name PauseScreen{"PauseScreen"};
inline const kv::Name GameCanvas{"GameCanvas"};
inline const kv::Name Wall{"Wall"};
inline const kv::Name Coin{"Coin"};
}  // namespace game::tags

namespace game::names {
inline const kv::Name EventSystem{"EventSystem"};
inline const kv::Name Stage{"Stage"};
inline const kv::Name Camera{"Camera"};
inline const kv::Name DragPlane{"DragPlane"};
inline const kv::Name DragPlaneMask{"DragPlaneMask"};
// The spaces belong to the text although the constant's own name has none, so code should use the
// constant and not retype the string.
inline const kv::Name MasterEnemyCreator{"Master Enemy Creator"};
inline const kv::Name CoinSpawnPoint{"Coin Spawn Point"};
inline const kv::Name BossSpawnPoint{"Boss Spawn Point"};
inline const kv::Name HomeScreen{"HomeScreen"};
inline const kv::Name PauseScreen{"PauseScreen"};
inline const kv::Name RetryUI{"RetryUI"};
inline const kv::Name GuideScreen{"GuideScreen"};
inline const kv::Name LeaderboardLine{"LeaderboardLine"};
// The ship's engine flames, children of every spaceship and engine template.
inline const kv::Name EngineParticlesLeft{"Engine Particles Left"};
inline const kv::Name EngineParticlesRight{"Engine Particles Right"};
}  // namespace game::names
