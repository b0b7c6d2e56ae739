/*
 * Sets up the retry screen and answers its buttons. First awake fills the mission panels, then
 * start picks a store hint, hides both resume objects, connects the share button and decides which
 * resume object to show. That choice rests on watchedAdvertToResume on the ship's controller,
 * which ResumePlay sets.
 */
#include "game/run/RetryHandler.h"

#include <array>

#include "engine/anim/DataObjectReader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/common/FindComponent.h"
#include "game/continuation/AdvertHandler.h"
#include "game/run/FindShipController.h"
#include "game/run/MissionPanels.h"
#include "game/run/PlayerController.h"
#include "game/run/StoreTabIcons.h"
#include "game/store/StoreInit.h"

namespace game {
namespace {

const kv::Name kUpgradeImage{"UpgradeImg"};
// Must stay the same as the name in PlayerControllerShare.cpp, which finds this button again to
// relabel it and turn it off.
const kv::Name kShareButton{"TwitterShareButton"};
constexpr float kAdvertCheckSeconds = 0.1f;
constexpr float kMissionRetrySeconds = 1.0f;

}  // namespace

void RetryHandler::describe(kv::FieldList& fields) {
  // activateTabName is not listed: start fills it from the chosen tab.
  fields.KV_FIELD(advertResumeButton)
      .KV_FIELD(noAdInfoButton)
      .KV_FIELD(shopTabIcons)
      .KV_METHOD(UpdateMissions)
      .KV_METHOD(ResumePlay)
      .KV_METHOD(RestartGame)
      .KV_METHOD(Reload)
      .KV_METHOD(CheckLastWatchedAdvert);
}

void RetryHandler::awake() {
  if (kv::UiSystem::hasCurrent()) addStoreTabIcons(kv::UiSystem::current().sprites());
  UpdateMissions();
}

void RetryHandler::UpdateMissions() {
  const bool again = fillMissionPanels(world(), true);
  // The flag lets only one repeat start. The repeat calls this same method, so without it every
  // call that still wants another try would add one more timer.
  if (again && !repeatingMissions_) {
    repeatingMissions_ = true;
    invokeRepeating(&RetryHandler::UpdateMissions, kMissionRetrySeconds, kMissionRetrySeconds);
  }
}

void RetryHandler::start() {
  kv::World& w = world();
  // With fewer than two tabs the hint picture and activateTabName stay as they were.
  if (shopTabIcons.size() >= 2) {
    // Relies on range leaving out its upper bound: with 3 tabs the index must be 0, 1 or 2.
    const ShopIconTab& tab = shopTabIcons[static_cast<std::size_t>(
        kv::Random::range(0, static_cast<int>(shopTabIcons.size())))];
    if (auto* hint = findComponent<kv::Image>(w, kUpgradeImage)) hint->sprite = tab.icon;
    activateTabName = tab.tabName;
  }
  // These lookups replace whatever the two fields held before.
  advertResumeButton = kv::Ref<kv::SceneObject>(w.find("AdvertResume"));
  noAdInfoButton = kv::Ref<kv::SceneObject>(w.find("NoAdInfo"));
  if (advertResumeButton) advertResumeButton->setActive(false);
  if (noAdInfoButton) noAdInfoButton->setActive(false);
  // A run that has already been resumed offers no second resume, and says so where the
  // button would be rather than leaving a gap.
  PlayerController* player = findShipController(world());
  enableShareButton(player);
  // Without a controller there is nothing to resume, so that case also ends at the info object.
  if (player && !player->watchedAdvertToResume) {
    invokeRepeating(&RetryHandler::CheckLastWatchedAdvert, kAdvertCheckSeconds,
                    kAdvertCheckSeconds);
  } else if (noAdInfoButton) {
    noAdInfoButton->setActive(true);
  }
}

void RetryHandler::enableShareButton(PlayerController* ship) {
  auto* share = findComponent<kv::Button>(world(), kShareButton);
  if (!share || !ship) return;
  share->interactable = true;
  // Holds a Ref instead of the raw pointer, as the ship may be gone by the time the button is
  // pressed.
  share->addListener([ship = kv::Ref<PlayerController>(ship)] {
    if (PlayerController* controller = ship.get()) controller->DoTwitterPost();
  });
}

// Runs every 0.1 seconds once started, setting the same state each time.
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
  // Set as the advert is requested, not when it ends, so the next retry screen with this
  // controller offers no resume.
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

void kv::FieldCodec<game::RetryHandler::ShopIconTab>::read(game::RetryHandler::ShopIconTab& value,
                                                           const nlohmann::json& json,
                                                           LoadContext& context) {
  using T = game::RetryHandler::ShopIconTab;
  using Json = nlohmann::json;
  static constexpr std::array<DataMember<T>, 2> kMembers{{
      {"icon", true,
       [](T& t, const Json& item, LoadContext& ctx) { FieldCodec<Name>::read(t.icon, item, ctx); }},
      {"tabName", true,
       [](T& t, const Json& item, LoadContext& ctx) {
         FieldCodec<std::string>::read(t.tabName, item, ctx);
       }},
  }};
  // Resets the value first, so a member the data does not set holds its default, not an older
  // value.
  value = T{};
  readDataObject(value, json, context, "a shop icon tab", kMembers);
}
