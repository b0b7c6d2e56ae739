#include "game/run/RetryHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/continuation/AdvertHandler.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"
#include "game/store/StoreInit.h"

namespace game {

void RetryHandler::describe(kv::FieldList& fields) {
  fields.KV_FIELD(advertResumeButton)
      .KV_FIELD(noAdInfoButton)
      .KV_METHOD(ResumePlay)
      .KV_METHOD(RestartGame)
      .KV_METHOD(Reload)
      .KV_METHOD(CheckLastWatchedAdvert);
}

void RetryHandler::start() {
  kv::World& w = world();
  advertResumeButton = kv::Ref<kv::SceneObject>(w.find("AdvertResume"));
  noAdInfoButton = kv::Ref<kv::SceneObject>(w.find("NoAdInfo"));
  if (advertResumeButton) advertResumeButton->setActive(false);
  if (noAdInfoButton) noAdInfoButton->setActive(false);
  // A run that has already been resumed offers no second resume.
  const PlayerController* player = findShipController(world());
  if (player && !player->watchedAdvertToResume) {
    invokeRepeating(&RetryHandler::CheckLastWatchedAdvert, 0.1f, 0.1f);
  }
}

void RetryHandler::CheckLastWatchedAdvert() {
  kv::SceneObject* button = advertResumeButton.get();
  if (!button) return;
  button->setActive(true);
  if (kv::SceneObject* info = noAdInfoButton.get()) info->setActive(false);
  if (kv::Transform* label = button->transform().find("Text")) {
    if (auto* text = label->object().getComponent<kv::Text>()) text->setText("Continue");
    label->setLocalPosition(kv::Vec3(0.0f));
  }
  if (kv::Transform* icon = button->transform().find("AdButton")) {
    if (auto* image = icon->object().getComponent<kv::Image>()) image->setEnabled(false);
  }
}

void RetryHandler::ResumePlay() {
  if (PlayerController* player = findShipController(world())) player->watchedAdvertToResume = true;
  AdvertHandler::WatchRewardAdResume();
}

void RetryHandler::RestartGame() {
  StoreInit::StartGame();
}

void RetryHandler::Reload() {
  world().reloadActiveScene();
}

}  // namespace game
