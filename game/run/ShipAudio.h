#pragma once

namespace kv {
class AudioSource;
class SceneObject;
}  // namespace kv

namespace game {

// The sounds a boost and the speed burst play on the ship.
class ShipAudio {
 public:
  // The ship's own audio source, added the first time: sounds share it rather than piling
  // sources up on the ship.
  static kv::AudioSource& sourceOf(kv::SceneObject& ship);
  // Plays the clip at `clipPath` once on `source`; nothing without either.
  static void play(kv::AudioSource* source, const char* clipPath);
};

}  // namespace game
