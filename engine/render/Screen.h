#pragma once

#include "engine/math/Math.h"

namespace kv {

// The screen the game draws on: its size in drawable pixels (the current RenderSystem's; the
// reference 1280 x 720 when nothing draws) and whether the display may go to sleep while the
// game runs. The app applies the sleep setting to the platform every frame.
class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  static int width();
  static int height();
  static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }

  static int sleepTimeout();
  static void setSleepTimeout(int timeout);
  static void setNeverSleep(bool neverSleep) {
    setSleepTimeout(neverSleep ? kNeverSleep : kSystemSetting);
  }
  static bool neverSleep() { return sleepTimeout() == kNeverSleep; }
};

}  // namespace kv
