#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The game's music, on an object with a looping AudioSource. The first one created becomes
// "MusicPlayer" and lives on across scene loads (silent while the stored "MusicSetting" is not
// 1); one that a later scene load brings is destroyed at once, so the music plays on without
// starting over.
class MusicPlayer : public kv::Behaviour {
  KV_BEHAVIOUR(MusicPlayer)
 public:
  kv::Ref<kv::SceneObject> musicPlayer;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(musicPlayer); }

 private:
  void awake() override;
};

}  // namespace game
