#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace kv::test {

// A world with an interface on a 1280×720 screen and a scripted finger to tap it with.
// The interface system comes first so that it outlives the canvases of the world.
struct UiFixture {
  static constexpr glm::ivec2 kScreen{1280, 720};

  UiFixture() {
    ui.setInput(&input);
    ui.setScreenSize(Vec2(kScreen));
  }

  SceneObject* canvas(const std::string& name, int sortingOrder = 0) {
    SceneObject* object = world.createObject(Name(name));
    object->addComponent<Canvas>()->sortingOrder = sortingOrder;
    return object;
  }

  // An element pinned at the parent's centre, `size` units big, offset by `position`.
  RectTransform* element(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    SceneObject* object = world.createObject(Name(name));
    object->transform().setParent(&parent.transform(), false);
    auto* rect = object->addComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
  }

  Image* image(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
               Color color = colors::white) {
    Image* image = element(parent, name, position, size)->object().addComponent<Image>();
    image->color = color;
    return image;
  }

  // One frame of input: the finger's news, then the interface routes it.
  void press(Vec2 at) {
    frame([&] { input.pressContact(finger, at); });
  }
  void move(Vec2 to) {
    frame([&] { input.moveContact(finger, to); });
  }
  void release(Vec2 at) {
    frame([&] { input.releaseContact(finger, at); });
  }
  void hold() {
    frame([] {});
  }
  void tap(Vec2 at) {
    press(at);
    release(at);
  }

  template <class News>
  void frame(News&& news) {
    input.beginFrame();
    news();
    ui.routePointers();
  }

  UiSystem ui;
  World world;
  InputState input{kScreen};
  ContactId finger{ContactSource::Script, 1};
};

// Screen pixel of a point given in reference units on the 1280×720 screen (one unit, one pixel).
inline Vec2 centreOf(Vec2 position) {
  return Vec2(640.0f, 360.0f) + position;
}

}  // namespace kv::test
