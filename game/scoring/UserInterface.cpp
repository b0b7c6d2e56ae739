#include "game/scoring/UserInterface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/run/EngineEquip.h"
#include "game/run/PlayerController.h"
#include "game/run/ShipSpeed.h"
#include "game/run/SpeedBoost.h"
#include "game/scoring/BoostButtonIcon.h"

namespace game {
namespace {

const kv::Name kBoostButton{"BoostButton"};
const kv::Name kScore{"Score"};
const kv::Name kCoins{"Coins"};
const kv::Name kBoostFull{"BoostFull"};
const kv::Name kBoostFullPulse{"BoostFullPulse"};
constexpr std::size_t kScoreDigits = 8;
constexpr float kRollFraction = 0.15f;
constexpr float kPulseHalfPeriod = 0.5f;

std::vector<SpeedBoost*>& boostsScratch() {
  static std::vector<SpeedBoost*> boosts;
  return boosts;
}

}  // namespace

void UserInterface::describe(kv::FieldList& fields) {
  fields.KV_FIELD(scoreToDisplay)
      .KV_FIELD(coolDownTime)
      .KV_FIELD(coinsToDisplay)
      .KV_FIELD(boostButtonDown)
      .KV_FIELD(boostApplied)
      .KV_FIELD(drainRate)
      .KV_METHOD(BoostButtonDown)
      .KV_METHOD(BoostButtonUp)
      .KV_METHOD(UpdateDisplayedScoreToPlayerScore)
      .KV_METHOD(DisableBoostButton)
      .KV_METHOD(EnableBoostButton);
}

std::string_view UserInterface::scoreLabel(float score, std::array<char, 32>& buffer) {
  // Shortest decimal text that reads back as the same value; whole scores have no point.
  char digits[32];
  const auto written =
      std::to_chars(digits, digits + sizeof digits, score, std::chars_format::fixed);
  const auto length =
      static_cast<std::size_t>((written.ec == std::errc{} ? written.ptr : digits) - digits);
  const std::size_t pad = length < kScoreDigits ? kScoreDigits - length : 0;
  const std::size_t total = std::min(buffer.size(), pad + length);
  std::fill_n(buffer.data(), pad, '0');
  std::copy_n(digits, total - pad, buffer.data() + pad);
  return {buffer.data(), total};
}

float UserInterface::rollTowards(float shown, float score) {
  if (shown == score) return shown;
  const float next = shown + kRollFraction * (score - shown);
  // Rounding away from the shown value always moves it; stopping at the score keeps a score
  // with a fraction, or one that went down, from being overshot or never reached.
  if (score > shown) return std::min(std::ceil(next), score);
  return std::max(std::floor(next), score);
}

void UserInterface::start() {
  kv::World& w = world();
  if (kv::UiSystem::hasCurrent()) addBoostButtonIcon(kv::UiSystem::current().sprites());
  BoostButton = kv::Ref<kv::Button>(findComponent<kv::Button>(w, kBoostButton));
  if (kv::SceneObject* score = w.find(kScore)) {
    scoreText = kv::Ref<kv::Text>(score->getComponent<kv::Text>());
    coinsText = kv::Ref<kv::Text>(findComponent<kv::Text>(w, kCoins));
  }
  kv::SceneObject* ship = w.findWithTag(tags::Player);
  pc = kv::Ref<kv::SceneObject>(ship);
  BoostGauge = kv::Ref<kv::SceneObject>(w.find(kBoostFull));
  BoostGaugePulse = kv::Ref<kv::SceneObject>(w.find(kBoostFullPulse));
  // The gauges show the tank by how much of them is filled.
  for (const kv::Ref<kv::SceneObject>& gauge : {BoostGauge, BoostGaugePulse}) {
    if (kv::SceneObject* object = gauge.get()) {
      if (auto* image = object->getComponent<kv::Image>()) image->type = kv::ImageType::Filled;
    }
  }
  if (ship) {
    if (const auto* engine = ship->getComponent<EngineEquip>()) drainRate = engine->BoostDrainRate;
  }
  if (BoostGaugePulse) startPulse();
}

void UserInterface::startPulse() {
  kv::SceneObject* pulse = BoostGaugePulse.get();
  const kv::Ref<kv::Image> image(pulse->getComponent<kv::Image>());
  if (!image) return;
  // The pulse image fades in and out once a second for as long as it lives.
  kv::TweenSystem::current()
      .value(pulse, 0.0f, 1.0f, kPulseHalfPeriod,
             [image](float alpha) {
               if (kv::Image* target = image.get()) target->color.a = alpha;
             })
      .pingPong();
}

void UserInterface::setGauges(float fill) {
  for (const kv::Ref<kv::SceneObject>& gauge : {BoostGauge, BoostGaugePulse}) {
    if (kv::SceneObject* object = gauge.get()) {
      if (auto* image = object->getComponent<kv::Image>()) image->fillAmount = fill;
    }
  }
}

void UserInterface::setButtonInteractable(bool interactable) {
  if (kv::Button* button = BoostButton.get()) button->interactable = interactable;
}

void UserInterface::removeBoost() {
  kv::SceneObject* ship = pc.get();
  if (!ship) return;
  std::vector<SpeedBoost*>& boosts = boostsScratch();
  boosts.clear();
  ship->getComponents(boosts);
  for (SpeedBoost* boost : boosts) world().destroy(boost);
}

void UserInterface::update() {
  kv::SceneObject* ship = pc.get();
  // The readouts freeze during a speed powerup and catch up afterwards.
  if (!ship || hasSpeedPowerup(*ship)) return;
  // The readouts come first: with an empty tank the boost cycle ends the frame early, and the
  // score and coins must still show what the run has (the retry screen credits those coins).
  refreshReadouts();
  // The tank drains by the frame: while the clock is stopped (the pause screen, the instant of
  // a dooming hit) the tank and a running boost are kept as they are.
  if (kv::Time::timeScale() == 0.0f) return;
  float& tank = PlayerController::boostTank;
  if (tank <= kEmptyTank) {
    setButtonInteractable(false);
    removeBoost();
    boostApplied = false;
    setGauges(0.0f);
    return;
  }
  if (tank > 1.0f) tank = 1.0f;
  setGauges(tank);
  setButtonInteractable(true);

  if (boostButtonDown) {
    PlayerController::hasBoosted = true;
    tank -= drainRate;
    if (!boostApplied) {
      boostApplied = true;
      ship->addComponent<SpeedBoost>();
    }
  } else if (boostApplied) {
    boostApplied = false;
    removeBoost();
  }
}

void UserInterface::refreshReadouts() {
  if (scoreToDisplay != PlayerController::totalScore) {
    scoreToDisplay = rollTowards(scoreToDisplay, PlayerController::totalScore);
    showScore();
  }
  if (coinsToDisplay != static_cast<float>(PlayerController::coinsCollected)) {
    coinsToDisplay = static_cast<float>(PlayerController::coinsCollected);
    showCoins();
  }
}

void UserInterface::showScore() {
  kv::Text* text = scoreText.get();
  if (!text) return;
  std::array<char, 32> buffer;
  text->setText(scoreLabel(scoreToDisplay, buffer));
}

void UserInterface::showCoins() {
  kv::Text* text = coinsText.get();
  if (!text) return;
  char digits[16];
  const auto written =
      std::to_chars(digits, digits + sizeof digits, PlayerController::coinsCollected);
  text->setText({digits, static_cast<std::size_t>(written.ptr - digits)});
}

void UserInterface::UpdateDisplayedScoreToPlayerScore() {
  scoreToDisplay = PlayerController::totalScore;
  showScore();
}

void UserInterface::DisableBoostButton() {
  invoke(&UserInterface::EnableBoostButton, coolDownTime);
}

void UserInterface::EnableBoostButton() {
  setButtonInteractable(true);
}

}  // namespace game
