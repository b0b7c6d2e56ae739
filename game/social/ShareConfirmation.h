#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/services/SocialProfiles.h"

namespace game {

// The game's confirmation of a shared run ("UI/ShareConfirmation", over the retry screen): the
// picture and the text as they will go out, POST and CANCEL. Once posted it stays open to say
// how it went: the public address (put on the clipboard too), or where the run was saved.
class ShareConfirmation : public kv::Behaviour {
  KV_BEHAVIOUR(ShareConfirmation)
 public:
  static constexpr const char* kTemplate = "UI/ShareConfirmation";
  static inline const kv::Name kScreenName{"ShareConfirmation"};

  kv::Ref<kv::SceneObject> Picture;    // an image, sized to the picture's proportions
  kv::Ref<kv::SceneObject> NoPicture;  // said instead when the run has no picture
  kv::Ref<kv::SceneObject> Message;    // the text to be shared
  kv::Ref<kv::SceneObject> Status;     // what POST will do, then how it went
  kv::Ref<kv::SceneObject> PostButton;
  kv::Ref<kv::SceneObject> CancelButton;  // "CANCEL", then "DONE" once posted

  static void describe(kv::FieldList& fields);

  // The social profiles' confirmation: opens one for this share (a share still waiting on one
  // already open is declined, and this one takes its place). `png` may be empty.
  static void Ask(const std::string& text, const std::vector<std::uint8_t>& png,
                  kv::SocialProfiles::Answer answer);
  // The social profiles' report of a share the player confirmed, shown on the open one.
  static void ShowOutcome(const kv::ShareOutcome& outcome);

  // The buttons. Cancel declines an unanswered share; after posting it closes.
  void Post();
  void Cancel();

 private:
  void onDestroy() override;
  void present(const std::string& text, const std::vector<std::uint8_t>& png,
               kv::SocialProfiles::Answer answer);
  void showPicture(const std::vector<std::uint8_t>& png);
  void showOutcome(const kv::ShareOutcome& outcome);
  void answer(bool confirmed);

  kv::SocialProfiles::Answer answer_;
};

}  // namespace game
