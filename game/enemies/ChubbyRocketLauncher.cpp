/*
 * Places each missile one unit above the carrier and turned like it, whichever rocket it stands
 * for, and plays the launch sound from the carrier itself.
 */
#include "game/enemies/ChubbyRocketLauncher.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace game {
namespace {

const kv::Vec3 kLaunchRise{0.0f, 1.0f, 0.0f};

}  // namespace

void ChubbyRocketLauncher::placeMissile(kv::SceneObject& missile, const kv::Transform&) const {
  missile.transform().setPositionAndRotation(transform().position() + kLaunchRise,
                                             transform().rotation());
}

void ChubbyRocketLauncher::launched() {
  kv::AudioClip* clip = kv::AudioClip::load(kLaunchSound);
  if (!clip) return;  // reported once by the loader
  auto* source = getComponent<kv::AudioSource>();
  // A carrier without a source gets one at its first launch; later launches find it again.
  if (!source) source = object().addComponent<kv::AudioSource>();
  source->playOneShot(*clip, kLaunchVolume);
}

}  // namespace game
