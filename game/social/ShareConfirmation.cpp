/*
 * Asks the player to confirm a share and later reports how it went, on one panel that is found by
 * its name in the current world. Ask opens or reuses the panel and stores the callback; Post or
 * Cancel spends that callback, and ShowOutcome fills in the result if the panel is still there.
 * The callback is emptied before it is called, so closing, reusing or destroying the panel can
 * decline a waiting share without answering one twice.
 */
#include "game/social/ShareConfirmation.h"

#include <algorithm>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/services/Clipboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/social/SocialPanels.h"

namespace game {
namespace {

// The picture is the sprite of the confirmation's image while it is open (one at a time).
const kv::Name kPictureSprite{"SharedRunPicture"};
// The picture's box in the frame, which the picture fits into.
constexpr kv::Vec2 kPictureBox{584.0f, 324.0f};

// Looks the panel up afresh on each call instead of keeping a pointer, so a panel that has been
// destroyed is not reached through a stale one.
ShareConfirmation* openConfirmation() {
  if (!kv::World::hasCurrent()) return nullptr;
  kv::SceneObject* screen = kv::World::current().find(ShareConfirmation::kScreenName);
  return screen ? screen->getComponent<ShareConfirmation>() : nullptr;
}

// Tells a public address from any other place a share may have gone; the match is on the
// lower-case scheme at the very start.
bool isWebAddress(const std::string& where) {
  return where.starts_with("http://") || where.starts_with("https://");
}

}  // namespace

void ShareConfirmation::describe(kv::FieldList& fields) {
  fields.KV_FIELD(Picture)
      .KV_FIELD(NoPicture)
      .KV_FIELD(Message)
      .KV_FIELD(Status)
      .KV_FIELD(PostButton)
      .KV_FIELD(CancelButton)
      .KV_METHOD(Post)
      .KV_METHOD(Cancel);
}

void ShareConfirmation::Ask(const std::string& text, const std::vector<std::uint8_t>& png,
                            kv::SocialProfiles::Answer answer) {
  ShareConfirmation* confirmation = openConfirmation();
  if (!confirmation) {
    kv::SceneObject* screen = instantiatePanel(kTemplate, kScreenName);
    confirmation = screen ? screen->getComponent<ShareConfirmation>() : nullptr;
  }
  // Without a panel nobody can confirm, so the share is declined at once instead of leaving the
  // caller waiting for an answer.
  if (!confirmation) {
    kv::log::error(std::string("sharing: \"") + kTemplate +
                   "\" cannot be shown, so the run is not shared");
    answer(false);
    return;
  }
  confirmation->present(text, png, std::move(answer));
}

void ShareConfirmation::present(const std::string& text, const std::vector<std::uint8_t>& png,
                                kv::SocialProfiles::Answer answer) {
  // A share still waiting here is declined: the new one takes its place.
  this->answer(false);
  answer_ = std::move(answer);
  setPanelText(Message, text);
  showPicture(png);
  // A reused panel may already have been posted from, which hid POST and relabelled the other
  // button, so both are put back.
  if (PostButton) PostButton->setActive(true);
  setButtonLabel(CancelButton, "CANCEL");
  // Needing no login is taken to mean that the share stays on this device, and the status line
  // words it that way.
  const bool keptHere =
      !kv::SocialProfiles::current().needsLoginToShare(kv::SocialProvider::Twitter);
  setPanelText(Status, keptHere ? "Offline: POST saves the picture and the text in your data folder"
                                : "POST shares this on Twitter, on a page of its own");
}

// An outcome that arrives after the player has closed the panel is dropped.
void ShareConfirmation::ShowOutcome(const kv::ShareOutcome& outcome) {
  if (ShareConfirmation* open = openConfirmation()) open->showOutcome(outcome);
}

void ShareConfirmation::showPicture(const std::vector<std::uint8_t>& png) {
  kv::render::Image picture;
  // An empty or undecodable PNG shows the notice in place of the picture; the share itself can
  // still go ahead.
  const bool hasPicture = !png.empty() && kv::render::Image::decodePng(png, picture);
  if (Picture) Picture->setActive(hasPicture);
  if (NoPicture) NoPicture->setActive(!hasPicture);
  if (!hasPicture || !kv::UiSystem::hasCurrent()) return;
  // The sprite is registered under one fixed name, which onDestroy removes again.
  kv::UiSystem::current().sprites().add(
      kPictureSprite, std::make_shared<const kv::render::Texture>(picture, "SharedRunPicture"));
  if (auto* image = Picture->getComponent<kv::Image>()) image->sprite = kPictureSprite;
  // The whole picture in its frame, in its own proportions.
  if (auto* rect = Picture->getComponent<kv::RectTransform>()) {
    // The smaller ratio lets both sides fit. A 1280 by 720 picture gives 0.456 and 0.45, so 0.45
    // is used and it is shown at 576 by 324.
    const float scale = std::min(kPictureBox.x / static_cast<float>(picture.width),
                                 kPictureBox.y / static_cast<float>(picture.height));
    rect->sizeDelta = {picture.width * scale, picture.height * scale};
  }
}

// The panel is switched to its posted state before the answer goes out, so an outcome reported
// during that call is not overwritten by "Sharing...".
void ShareConfirmation::Post() {
  if (PostButton) PostButton->setActive(false);
  setPanelText(Status, "Sharing...");
  setButtonLabel(CancelButton, "DONE");
  answer(true);
}

void ShareConfirmation::Cancel() {
  // After a post there is no callback left, so this declines nothing and the button just closes
  // the panel.
  answer(false);
  world().destroy(&object());
}

void ShareConfirmation::answer(bool confirmed) {
  // Each share is answered once: a closed confirmation, or a second tap, changes nothing.
  kv::SocialProfiles::Answer answer = std::move(answer_);
  // Cleared before the call, so a callback that leads back here finds nothing left to answer.
  answer_ = nullptr;
  if (answer) answer(confirmed);
}

void ShareConfirmation::showOutcome(const kv::ShareOutcome& outcome) {
  if (!outcome.posted) {
    setPanelText(Status, "Could not share: " + outcome.message);
    return;
  }
  // A share without a web address has nothing to copy, so the outcome's own message is shown.
  if (!isWebAddress(outcome.where)) {
    setPanelText(Status, outcome.message);
    return;
  }
  const bool copied = kv::copyToClipboard(outcome.where);
  setPanelText(Status, "Shared at " + outcome.where + "\n" +
                           (copied ? "The address is on your clipboard"
                                   : "Copy the address from here to pass it on"));
}

void ShareConfirmation::onDestroy() {
  // Covers a panel that goes away without Cancel, for example with its world: the waiting share is
  // still declined.
  answer(false);
  if (kv::UiSystem::hasCurrent()) kv::UiSystem::current().sprites().remove(kPictureSprite);
}

}  // namespace game
