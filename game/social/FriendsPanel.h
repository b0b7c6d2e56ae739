#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// The friends panel of the leaderboard screen ("UI/FriendsPanel"): the player's invite code to
// give out, and a friend added by theirs, typed on its keys or the keyboard; the friends so far.
// Friendships are mutual, so a friend added here sees the player among theirs too.
class FriendsPanel : public kv::Behaviour {
  KV_BEHAVIOUR(FriendsPanel)
 public:
  static constexpr const char* kTemplate = "UI/FriendsPanel";
  static inline const kv::Name kScreenName{"FriendsPanel"};

  kv::Ref<kv::SceneObject> InviteCode;
  kv::Ref<kv::SceneObject> Entry;  // the code typed so far
  kv::Ref<kv::SceneObject> Keys;   // the keys are copies of keyTemplate under it
  kv::Ref<kv::SceneObject> AddButton;
  kv::Ref<kv::SceneObject> FriendList;
  kv::Ref<kv::SceneObject> Message;
  std::string keyTemplate = "UI/KeyCap";
  int keysPerRow = 8;
  kv::Vec2 keyPitch{60.0f, 51.0f};

  static void describe(kv::FieldList& fields);

  static void Open();

  // Adds the friend whose code is typed.
  void Add();
  // Takes the last character typed away.
  void Erase();
  void Close();

  // The code as typed (upper case, only the characters codes are made of).
  const std::string& typed() const { return typed_; }
  void type(char character);

 private:
  void awake() override;
  void update() override;
  void buildKeys();
  void showEntry();
  void showFriends();
  void refreshLeaderboards();

  std::string typed_;
  bool adding_ = false;
};

}  // namespace game
