/*
 * Finds or adds the one audio source that ship sounds share, and loads clips by path to play on
 * it.
 */
#include "game/run/ShipAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace game {

kv::AudioSource& ShipAudio::sourceOf(kv::SceneObject& ship) {
  auto* source = ship.getComponent<kv::AudioSource>();
  return source ? *source : *ship.addComponent<kv::AudioSource>();
}

void ShipAudio::play(kv::AudioSource* source, const char* clipPath) {
  kv::AudioClip* clip = kv::AudioClip::load(clipPath);
  if (source && clip) source->playOneShot(*clip);
}

}  // namespace game
