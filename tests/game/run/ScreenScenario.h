#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/game/run/RunScenario.h"

namespace game::test {

// A run of the real game scene that plays its screens as a player would: taps on interface
// objects by name, keys, and a look at what the screens say.
class ScreenScenario : public RunScenario {
 protected:
  // A press and release at the middle of the named interface object; false when it is not on
  // screen.
  bool tap(const std::string& name) {
    kv::SceneObject* object = world().find(kv::Name(name));
    const auto* rect = object ? object->getComponent<kv::RectTransform>() : nullptr;
    if (!rect) return false;
    const kv::Vec4 area = rect->screenRect();
    fingers().touch(kTapFinger, {area.x + area.z * 0.5f, area.y + area.w * 0.5f});
    runFrames(1);
    fingers().lift(kTapFinger);
    runFrames(2);
    return true;
  }

  void key(kv::Key pressed) {
    fingers().pressKey(pressed);
    runFrames(1);
    fingers().releaseKey(pressed);
    runFrames(1);
  }

  // By name, or by path from a root object ("AdvertResume/Text").
  std::string textOf(const std::string& name) {
    kv::SceneObject* object =
        name.find('/') == std::string::npos ? world().find(kv::Name(name)) : world().findPath(name);
    const auto* text = object ? object->getComponent<kv::Text>() : nullptr;
    return text ? text->text() : "<no text " + name + ">";
  }

  bool shows(const std::string& name) { return world().find(kv::Name(name)) != nullptr; }

  // The ship's two hits, then the wait for the retry screen.
  void dieAndWaitForRetry() {
    kv::SceneObject* current = world().findWithTag(tags::Player);
    ASSERT_NE(current, nullptr);
    auto* pc = current->getComponent<PlayerController>();
    pc->EnemyHit();
    pc->EnemyHit();
    seconds(2.3);
    ASSERT_TRUE(shows("RetryUI"));
  }

  static constexpr int kTapFinger = 3;
};

}  // namespace game::test
