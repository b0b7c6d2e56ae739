/*
 * Turns clicks, touches, focus changes and frames into texts that a script can read back. Play
 * stores its count twice, loads a second scene and sets Arrive on a timer; update and
 * onApplicationFocus follow the input. All of them report through show, which does nothing if the
 * object or its Text is absent.
 */
#include "tests/app/drive/DriveProbe.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/SecureSettings.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"

namespace kv::test {
namespace {

const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "held";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "cancelled";
  }
  return "?";
}

}  // namespace

void DriveProbe::show(std::string_view object, const std::string& text) {
  if (SceneObject* holder = world().find(Name(object))) {
    if (auto* label = holder->getComponent<Text>()) label->setText(text);
  }
}

void DriveProbe::Play() {
  ++plays_;
  show("Label", "played " + std::to_string(plays_));
  Settings::setInt("Played", plays_);
  SecureSettings::setInt("Plays", plays_);
  // Additive keeps the probe's own scene loaded, so its labels and the delayed Arrive outlast the
  // load.
  world().loadScene(Name("Second"), SceneLoadMode::Additive);
  invoke(&DriveProbe::Arrive, 2.0f);
}

void DriveProbe::Arrive() {
  show("Label", "arrived");
}

void DriveProbe::update() {
  show("Frames", std::to_string(++frames_));
  // Has to run while paused too, or a second Escape could not bring the scale from 0 back to 1.
  if (Input::getKeyDown(Key::Escape)) Time::setTimeScale(Time::timeScale() == 0.0f ? 1.0f : 0.0f);
  if (Input::touchCount() > 0) {
    const Touch touch = Input::getTouch(0);
    // The casts drop fractions: y = 200.5 shows as 200. With no touch, the last text stays.
    show("Touches", std::string(phaseName(touch.phase)) + " " +
                        std::to_string(static_cast<int>(touch.position.x)) + " " +
                        std::to_string(static_cast<int>(touch.position.y)) + " " +
                        std::string(inputKindName(touch.kind)));
  }
}

void DriveProbe::onApplicationFocus(bool focused) {
  ++(focused ? gains_ : losses_);
  show("Focus", "lost " + std::to_string(losses_) + " back " + std::to_string(gains_));
}

}  // namespace kv::test
