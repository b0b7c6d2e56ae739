// The ship's half of sharing a run: its picture, taken as the death begins, and the share
// button of the retry screen.
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/services/SocialProfiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/run/PlayerController.h"
#include "game/run/RunSummaryText.h"

namespace game {
namespace {

constexpr kv::SocialProvider kShareProvider = kv::SocialProvider::Twitter;
const kv::Name kShareButton{"TwitterShareButton"};

// Big enough to show the run, small enough to send: a full 2048×1536 frame would pass the
// share size limit.
constexpr int kPictureMaxSide = 1024;
constexpr float kPictureDelaySeconds = 0.1f;
constexpr float kLoginFirstCheckSeconds = 2.0f;
constexpr float kLoginCheckSeconds = 1.0f;

kv::Button* shareButton(const kv::World& world) {
  kv::SceneObject* object = world.find(kShareButton);
  return object ? object->getComponent<kv::Button>() : nullptr;
}

void setShareButtonLabel(const kv::World& world, std::string_view label) {
  kv::SceneObject* object = world.find(kShareButton);
  kv::Transform* text = object ? object->transform().find("Text") : nullptr;
  if (auto* words = text ? text->object().getComponent<kv::Text>() : nullptr) {
    words->setText(label);
  }
}

}  // namespace

kv::Routine PlayerController::DoFBScreenshot() {
  co_await kv::WaitSeconds{kPictureDelaySeconds};
  if (!kv::RenderSystem::hasCurrent()) co_return;
  kv::RenderSystem::current().captureNextFrame([](const kv::render::Image* frame) {
    if (!frame) {
      kv::log::debug("No picture of this run: nothing is drawn");
      return;
    }
    screenshotTexture = std::make_shared<const kv::render::Texture>(
        frame->halvedToFit(kPictureMaxSide, kPictureMaxSide), "RunPicture");
  });
}

void PlayerController::DoTwitterPost() {
  kv::SocialProfiles& profiles = kv::SocialProfiles::current();
  if (profiles.isLoggedIn(kShareProvider) || !profiles.needsLoginToShare(kShareProvider)) {
    // One post per retry screen.
    if (kv::Button* button = shareButton(world())) {
      button->interactable = false;
      button->removeAllListeners();
    }
    setShareButtonLabel(world(), "SHARE");
    DoTwitterPostStory();
    return;
  }
  setShareButtonLabel(world(), "LOGGING IN");
  kv::Ref<PlayerController> self(this);
  profiles.logIn(kShareProvider, [self](bool loggedIn) {
    // The poll posts once it sees the login; a failed one is said on the button, which stays
    // there to try again.
    PlayerController* ship = self.get();
    if (ship && !loggedIn) setShareButtonLabel(ship->world(), "LOGIN FAILED");
  });
  CheckTwitterLogin = true;
  invokeRepeating(&PlayerController::CheckTwitterLoginToPost, kLoginFirstCheckSeconds,
                  kLoginCheckSeconds);
}

void PlayerController::CheckTwitterLoginToPost() {
  if (kv::SocialProfiles::current().isLoggedIn(kShareProvider) && CheckTwitterLogin) {
    DoTwitterPost();
    CheckTwitterLogin = false;
  }
}

void PlayerController::DoTwitterPostStory() {
  std::vector<std::uint8_t> png;
  if (const kv::render::Texture* picture = screenshotTexture.get()) {
    png = kv::render::Image{picture->width(), picture->height(), picture->pixels()}.encodePng();
  }
  kv::SocialProfiles::current().uploadImageWithConfirmation(
      kShareProvider, shareText(totalScore, totalDistanceTravelled), "ssa.jpg", std::move(png), 50);
}

}  // namespace game
