/*
 * Sets the frame rate, the sleep setting and the stored guide flag in awake(), then initialises
 * ComponentHelper in start(); LevelRuntime::start() reads that flag.
 */
#include "game/run/Init.h"

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/storage/Settings.h"
#include "game/common/ComponentHelper.h"
#include "game/common/StoredKeys.h"

namespace game {

void Init::awake() {
  kv::Time::setTargetFrameRate(60);
  kv::Screen::setNeverSleep(true);
  kv::Settings::setInt(keys::HasSeenGuide, 1);
}

void Init::start() {
  ComponentHelper::Init();
}

}  // namespace game
