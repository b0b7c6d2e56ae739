/*
 * Forwards size queries to the current render system, with a fixed fallback when there is none,
 * and holds one process-wide sleep setting independent of any system.
 */
#include "engine/render/Screen.h"

#include "engine/render/RenderSystem.h"

namespace kv {
namespace {
int gSleepTimeout = Screen::kSystemSetting;
}  // namespace

int Screen::width() {
  return RenderSystem::hasCurrent() ? RenderSystem::current().screenSize().x : 1280;
}

int Screen::height() {
  return RenderSystem::hasCurrent() ? RenderSystem::current().screenSize().y : 720;
}

int Screen::sleepTimeout() {
  return gSleepTimeout;
}

void Screen::setSleepTimeout(int timeout) {
  gSleepTimeout = timeout;
}

}  // namespace kv
