#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/services/SocialProfiles.h"
#include "engine/tween/Tweens.h"

namespace game {

// The operations the buttons and toggles of the home, pause and retry screens call, and the
// panels (options, credits) of its own screen. One sits on "EventSystem" in the game scene
// (the pause request of a lost focus or the pause button reaches it there), one on each screen
// that has panels; a menu on the pause screen fills the run summary and the missions when it
// starts.
class Menu : public kv::Behaviour {
  KV_BEHAVIOUR(Menu)
 public:
  // The configuration key of the art provider's web page, opened from the credits.
  static constexpr std::string_view kArtCreditConfigKey = "artCreditUrl";

  kv::Ref<kv::SceneObject> CreditsPanel;
  kv::Ref<kv::SceneObject> OptionsPanel;

  static void describe(kv::FieldList& fields);

  // Loads "Pause" over the run and stops time. Asking again while a pause screen is open or on
  // its way does nothing, so two requests in one frame open one screen.
  void PauseGame();
  void ResumeGame();
  // A new run: the current scene again.
  void StartGame();
  // Back to the home screen.
  void RestartGame();
  // "How to play": a run that shows the first-run guide again.
  void ReplayGuide();
  void OpenEquip();
  void ToggleFlightHeight();
  void FacebookLogin();
  void TwitterLogin();
  void GoogleLogin();
  void ShowLeaderboards();
  void OpenOptions();
  void CloseOptions();
  void OpenCredits();
  void CloseCredits();
  void ToggleMusic();
  void ToggleGraphics();
  void CheckSocialLogin();
  void UpdateMissions();
  // The credits' art button: the art provider's page in the browser.
  void OpenArtCredit();

  // Whether one of this menu's panels is open.
  bool hasOpenPanel() const;
  // Closes the open panel, the credits before the options; false when none was open.
  bool closeOpenPanel();

 private:
  void start() override;
  // A social login button: log out when logged in, otherwise log in.
  void toggleLogin(kv::SocialProvider provider);
  // A short line on the screen's "MenuNotice" text, fading out by itself (on real time, so it
  // also fades on the paused screen).
  void showNotice(std::string_view message);

  kv::TweenId noticeFade_ = 0;
};

}  // namespace game
