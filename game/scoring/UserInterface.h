#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv {
class Button;
class Text;
}  // namespace kv

namespace game {

// The run's head-up display: it rolls the score readout up towards the score, shows the coins,
// fills the boost gauge from the tank and pulses its second image, and runs the boost cycle
// that turns the player's boost input into a SpeedBoost on the ship while the tank has fuel.
class UserInterface : public kv::Behaviour {
  KV_BEHAVIOUR(UserInterface)
 public:
  // At or below this the tank counts as empty.
  static constexpr float kEmptyTank = 0.1f;

  float scoreToDisplay = 0.0f;
  // Seconds from DisableBoostButton to EnableBoostButton.
  float coolDownTime = 5.0f;
  float coinsToDisplay = 0.0f;
  bool boostButtonDown = false;
  // A SpeedBoost has been put on the ship for the current press.
  bool boostApplied = false;
  // Tank drained per frame of boosting: the ship's engine's BoostDrainRate.
  float drainRate = 0.0f;
  kv::Ref<kv::Button> BoostButton;
  kv::Ref<kv::Text> scoreText;
  kv::Ref<kv::Text> coinsText;
  kv::Ref<kv::SceneObject> pc;
  kv::Ref<kv::SceneObject> BoostGauge;
  kv::Ref<kv::SceneObject> BoostGaugePulse;

  static void describe(kv::FieldList& fields);

  void BoostButtonDown() { boostButtonDown = true; }
  void BoostButtonUp() { boostButtonDown = false; }
  void UpdateDisplayedScoreToPlayerScore();
  void DisableBoostButton();
  void EnableBoostButton();

  // The score as the readout shows it: its shortest decimal text, at least 8 characters,
  // padded with zeros on the left ("00001234").
  static std::string_view scoreLabel(float score, std::array<char, 32>& buffer);
  // One frame of the roll-up: 15 % of the gap closed, rounded away from the shown value.
  static float rollTowards(float shown, float score);

 private:
  void start() override;
  void update() override;
  void startPulse();
  void setGauges(float fill);
  void setButtonInteractable(bool interactable);
  // Score rolled one step towards the run's, coins copied.
  void refreshReadouts();
  void showScore();
  void showCoins();
  void removeBoost();
};

}  // namespace game
