#include "game/run/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"
#include "game/common/StoredKeys.h"

namespace game {
namespace {
const kv::Name kMusicPlayer{"MusicPlayer"};
}  // namespace

void MusicPlayer::awake() {
  kv::World& w = world();
  kv::SceneObject* existing = w.find(kMusicPlayer);
  if (!existing || existing == &object()) {
    kv::SceneObject& self = object();
    self.setName(kMusicPlayer);
    w.dontDestroyOnLoad(self);
    musicPlayer = kv::Ref<kv::SceneObject>(&self);
    if (kv::Settings::getInt(keys::MusicSetting, 1) != 1) {
      // Whichever of the two wakes first, the music does not start: the toggle starts it.
      if (auto* music = getComponent<kv::AudioSource>()) {
        music->playOnAwake = false;
        music->stop();
      }
    }
    return;
  }
  musicPlayer = kv::Ref<kv::SceneObject>(existing);
  if (object().name() != kMusicPlayer) w.destroy(&object());
}

}  // namespace game
