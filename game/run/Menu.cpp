/*
 * Carries out what the menu buttons ask: it loads scenes, stops and restarts the clock, shows
 * panels, stores settings and calls the social and leaderboard services. Objects outside its own
 * two panels are looked up by name or tag at the time of the call, and what the current scene
 * lacks is skipped. Settings travel both ways: OpenOptions() copies the stored values to the
 * toggles, and the toggle handlers copy the toggles back to storage. Service answers come through
 * callbacks that hold a Ref to the menu and check it first, since the screen may be gone by then.
 */
#include "game/run/Menu.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/GameServices.h"
#include "engine/services/WebPageOpener.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/common/FindComponent.h"
#include "game/common/StoredKeys.h"
#include "game/common/Tags.h"
#include "game/guide/GuideReplay.h"
#include "game/run/GraphicsQuality.h"
#include "game/run/MissionPanels.h"
#include "game/run/PlayerController.h"
#include "game/run/RunSummaryText.h"
#include "game/run/SocialLoginLabels.h"
#include "game/store/StoreInit.h"

namespace game {
namespace {

const kv::Name kPauseScene{"Pause"};
const kv::Name kStoreScene{"Equip"};
const kv::Name kMusicPlayer{"MusicPlayer"};
const kv::Name kMusicToggle{"MusicToggle"};
const kv::Name kGraphicsToggle{"GraphicsToggle"};
const kv::Name kNotice{"MenuNotice"};

constexpr float kNoticeSeconds = 2.5f;
constexpr float kNoticeFadeSeconds = 0.4f;

// A toggle that is not found reads as off, so a caller then takes its "off" branch.
bool toggleIsOn(const kv::World& world, kv::Name name) {
  const auto* toggle = findComponent<kv::Toggle>(world, name);
  return toggle && toggle->isOn;
}

void setToggle(const kv::World& world, kv::Name name, bool on) {
  // Quietly: the toggles show the stored settings, they do not change them.
  if (auto* toggle = findComponent<kv::Toggle>(world, name)) toggle->isOn = on;
}

void setActive(const kv::Ref<kv::SceneObject>& panel, bool active) {
  if (kv::SceneObject* object = panel.get()) object->setActive(active);
}

}  // namespace

void Menu::describe(kv::FieldList& fields) {
  fields.KV_FIELD(CreditsPanel)
      .KV_FIELD(OptionsPanel)
      .KV_METHOD(PauseGame)
      .KV_METHOD(ResumeGame)
      .KV_METHOD(StartGame)
      .KV_METHOD(RestartGame)
      .KV_METHOD(OpenEquip)
      .KV_METHOD(ToggleFlightHeight)
      .KV_METHOD(FacebookLogin)
      .KV_METHOD(TwitterLogin)
      .KV_METHOD(GoogleLogin)
      .KV_METHOD(ShowLeaderboards)
      .KV_METHOD(OpenOptions)
      .KV_METHOD(CloseOptions)
      .KV_METHOD(OpenCredits)
      .KV_METHOD(CloseCredits)
      .KV_METHOD(ToggleMusic)
      .KV_METHOD(ToggleGraphics)
      .KV_METHOD(CheckSocialLogin)
      .KV_METHOD(UpdateMissions)
      .KV_METHOD(OpenArtCredit)
      .KV_METHOD(ReplayGuide);
}

void Menu::start() {
  CheckSocialLogin();
  if (world().find(names::PauseScreen)) UpdateMissions();
}

void Menu::PauseGame() {
  kv::World& w = world();
  // The tag finds a screen that already exists; the pending check covers the gap between the load
  // request and the screen's arrival.
  if (w.findWithTag(tags::PauseScreen) || w.isLoadPending(kPauseScene)) return;
  // Additive, so the run stays loaded beneath the pause screen for ResumeGame() to return to.
  w.loadScene(kPauseScene, kv::SceneLoadMode::Additive);
  kv::Time::setTimeScale(0.0f);
}

void Menu::ResumeGame() {
  kv::World& w = world();
  if (kv::SceneObject* screen = w.findWithTag(tags::PauseScreen)) w.destroy(screen);
  // Set even when no pause screen was found, so the clock cannot stay stopped after a resume.
  kv::Time::setTimeScale(1.0f);
}

void Menu::StartGame() {
  world().reloadActiveScene();
}

void Menu::ReplayGuide() {
  GuideReplay::replay(world());
}

void Menu::RestartGame() {
  StoreInit::StartGame();
}

void Menu::OpenEquip() {
  world().loadScene(kStoreScene);
}

void Menu::ToggleFlightHeight() {
  kv::SceneObject* ship = world().findWithTag(tags::Player);
  if (auto* controller = ship ? ship->getComponent<PlayerController>() : nullptr) {
    controller->ToggleHeight();
  }
}

void Menu::FacebookLogin() {
  toggleLogin(kv::SocialProvider::Facebook);
}

void Menu::TwitterLogin() {
  toggleLogin(kv::SocialProvider::Twitter);
}

// Unlike the other two logins this never logs out and does not relabel the buttons; it only asks
// for a login and reports a failure.
void Menu::GoogleLogin() {
  kv::Ref<Menu> self(this);
  kv::SocialProfiles::current().logIn(kv::SocialProvider::Google, [self](bool loggedIn) {
    if (Menu* menu = self.get(); menu && !loggedIn) menu->showNotice("Could not log in to Google");
  });
}

// The login state at the moment of the press picks the direction. In both directions the buttons
// are relabelled from the callback, not here, because the state is only settled once the service
// answers.
void Menu::toggleLogin(kv::SocialProvider provider) {
  kv::SocialProfiles& profiles = kv::SocialProfiles::current();
  kv::Ref<Menu> self(this);
  if (profiles.isLoggedIn(provider)) {
    // The online logout is only over once the service has answered.
    profiles.logOut(provider, [self](bool) {
      if (Menu* menu = self.get()) menu->CheckSocialLogin();
    });
    return;
  }
  // The buttons are relabelled after success and failure alike; the notice appears only on
  // failure.
  profiles.logIn(provider, [self, provider](bool loggedIn) {
    Menu* menu = self.get();
    if (!menu) return;
    menu->CheckSocialLogin();
    if (!loggedIn) {
      menu->showNotice("Could not log in to " + std::string(kv::socialProviderName(provider)));
    }
  });
}

// Tries to show the leaderboards at once and remembers whether that worked, then authenticates. A
// successful sign-in shows them again. A failed one gives a notice only if the first try showed
// nothing: shown false and signedIn false gives the notice, shown true gives none.
void Menu::ShowLeaderboards() {
  kv::GameServices& services = kv::GameServices::current();
  const bool shown = services.showLeaderboards();
  kv::Ref<Menu> self(this);
  services.authenticate([self, shown](bool signedIn) {
    if (signedIn) {
      kv::GameServices::current().showLeaderboards();
    } else if (Menu* menu = self.get(); menu && !shown) {
      // The leaderboard screen says so itself.
      menu->showNotice("Leaderboards need you signed in online");
    }
  });
}

void Menu::OpenOptions() {
  setActive(OptionsPanel, true);
  const kv::World& w = world();
  // With nothing stored the default of 1 shows music as on; a stored value other than 1 shows as
  // off.
  setToggle(w, kMusicToggle, kv::Settings::getInt(keys::MusicSetting, 1) == 1);
  setToggle(w, kGraphicsToggle, highQualityGraphics());
}

void Menu::CloseOptions() {
  setActive(OptionsPanel, false);
}

void Menu::OpenCredits() {
  setActive(CreditsPanel, true);
}

void Menu::CloseCredits() {
  setActive(CreditsPanel, false);
}

bool Menu::hasOpenPanel() const {
  const auto open = [](const kv::Ref<kv::SceneObject>& panel) {
    // Tests the whole hierarchy, so a panel that is switched on under an inactive parent counts as
    // closed.
    return panel && panel->activeInHierarchy();
  };
  return open(CreditsPanel) || open(OptionsPanel);
}

// Closes at most one panel for each call. With both open, the first call closes the credits, the
// second the options, and the third returns false.
bool Menu::closeOpenPanel() {
  if (CreditsPanel && CreditsPanel->activeInHierarchy()) {
    CloseCredits();
    return true;
  }
  if (OptionsPanel && OptionsPanel->activeInHierarchy()) {
    CloseOptions();
    return true;
  }
  return false;
}

// Acts on the state the toggle already has, so it must run after the toggle has flipped. The
// choice is stored even when the scene has no music player.
void Menu::ToggleMusic() {
  const kv::World& w = world();
  auto* music = findComponent<kv::AudioSource>(w, kMusicPlayer);
  if (toggleIsOn(w, kMusicToggle)) {
    // Music that is already playing is left alone.
    if (music && !music->isPlaying()) music->play();
    kv::Settings::setInt(keys::MusicSetting, 1);
  } else {
    if (music) music->stop();
    kv::Settings::setInt(keys::MusicSetting, 0);
  }
}

void Menu::ToggleGraphics() {
  // Stored before the next call, which is given only the world and not the new choice.
  kv::Settings::setInt(keys::GraphicsSetting, toggleIsOn(world(), kGraphicsToggle) ? 1 : 0);
  applyGraphicsQuality(world());
}

void Menu::CheckSocialLogin() {
  relabelLoginButtons(world());
}

void Menu::UpdateMissions() {
  const kv::World& w = world();
  if (auto* points = findComponent<kv::Text>(w, "RetryUIDistanceText")) {
    points->setText(pointsText(PlayerController::totalScore));
  }
  if (auto* miles = findComponent<kv::Text>(w, "RetryUIMilesText")) {
    miles->setText(milesText(PlayerController::totalDistanceTravelled));
  }
  if (auto* coins = findComponent<kv::Text>(w, "CoinsCollected")) {
    coins->setText(std::to_string(PlayerController::coinsCollected));
  }
  // Without settling no slot can ask for another evaluation, so the result is dropped.
  fillMissionPanels(w, false);
}

void Menu::OpenArtCredit() {
  const nlohmann::json& config = kv::Resources::current().config();
  const auto address = config.find(kArtCreditConfigKey);
  // The type is checked too, because get<std::string>() throws on a value that is not a string.
  if (address == config.end() || !address->is_string()) {
    kv::log::error("config.json has no \"artCreditUrl\" text; the art credit has no page to open");
    return;
  }
  if (!kv::openWebPage(address->get<std::string>())) showNotice("Could not open the browser");
}

void Menu::showNotice(std::string_view message) {
  auto* notice = findComponent<kv::Text>(world(), kNotice);
  if (!notice) return;
  kv::TweenSystem& tweens = kv::TweenSystem::current();
  // An earlier fade still running would pull the new message's alpha down with it, so it is
  // cancelled before the alpha goes back to 1.
  tweens.cancel(noticeFade_);
  notice->setText(message);
  notice->color.a = 1.0f;
  // The message stays opaque for 2.5 s and then fades over 0.4 s, so it is gone after 2.9 s. The
  // id is kept for the next notice to cancel.
  noticeFade_ = tweens.alpha(*notice, kv::Text::colorAccess(), 0, 0.0f, kNoticeFadeSeconds)
                    .delay(kNoticeSeconds)
                    .realTime()
                    .id();
}

}  // namespace game
