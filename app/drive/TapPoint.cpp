/*
 * Works out the screen point where a tap reaches an object, or the reason why none does. tapPoint
 * first gives the interface the current screen size, then looks for a canvas at or above the
 * object: with one, the laid-out rectangle decides, without one the main camera does. Both ways
 * end by asking the interface what lies at the point, in case another element would take the
 * press.
 */
#include "app/drive/TapPoint.h"

#include "app/drive/ScriptTokens.h"
#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutFrame.h"

namespace kv::app::drive {
namespace {

// The search starts at the object itself, so an object that carries a canvas finds its own. Null
// sends tapPoint down the scene path.
const Canvas* canvasAtOrAbove(const SceneObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (const auto* canvas = t->object().getComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

bool isAtOrBelow(const SceneObject& object, const SceneObject& ancestor) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (&t->object() == &ancestor) return true;
  }
  return false;
}

// The right and top edges are outside: on a screen 100 wide, x = 99.5 is on it and x = 100 is not.
bool onScreen(Vec2 point, Vec2 screen) {
  return point.x >= 0.0f && point.y >= 0.0f && point.x < screen.x && point.y < screen.y;
}

std::string name(const SceneObject& object) {
  return quotedText(object.name().view());
}

// Something of the interface that would take a press at `point` instead of `object`: neither
// the object, nor a part of it, nor what it lies on.
std::string coveringElement(Engine& engine, const SceneObject& object, Vec2 point) {
  // An empty result means that nothing is in the way.
  const SceneObject* target = engine.ui().raycastTargetAt(point);
  if (!target || isAtOrBelow(*target, object) || isAtOrBelow(object, *target)) return {};
  return name(*target);
}

std::variant<Vec2, std::string> interfacePoint(Engine& engine, const SceneObject& object,
                                               const Canvas& nearest, Vec2 screen) {
  // Canvases nest, and one that is off hides what is below it, so each one up to the root must be
  // on. The search goes on from the canvas's parent; from its own object it would find the same
  // canvas again and never end.
  for (const Canvas* canvas = &nearest; canvas;) {
    if (!canvas->enabled()) {
      return name(object) + " is hidden: the canvas " + name(canvas->object()) + " is off";
    }
    const Transform* above = canvas->transform().parent();
    canvas = above ? canvasAtOrAbove(above->object()) : nullptr;
  }
  const Vec4 rect = LayoutFrame::of(object, screen).screenRect();
  if (rect.z <= 0.0f || rect.w <= 0.0f) return name(object) + " is hidden: it has no size";
  // z and w are the width and height here: a rectangle at x 10 with width 40 has its centre at x
  // 30.
  const Vec2 centre{rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
  if (!onScreen(centre, screen)) return name(object) + " is hidden: its centre is off the screen";
  if (std::string cover = coveringElement(engine, object, centre); !cover.empty()) {
    return name(object) + " is covered by " + cover;
  }
  return centre;
}

std::variant<Vec2, std::string> scenePoint(Engine& engine, const SceneObject& object, Vec2 screen) {
  const Camera* camera = Camera::main();
  if (!camera) return name(object) + " is hidden: no camera is on";
  const auto* renderer = object.getComponent<Renderer>();
  if (renderer && !renderer->isVisible()) {
    return name(object) + " is hidden: no camera sees it";
  }
  // An object that draws nothing has no bounds, so its own position is used instead.
  const Vec3 centre = renderer ? renderer->bounds().center : object.transform().position();
  const Vec3 seen = camera->worldToScreenPoint(centre);
  const Vec2 point{seen.x, seen.y};
  // x and y alone do not settle it: a point whose z is not above 0 is refused even when they fall
  // on the screen.
  if (seen.z <= 0.0f || !onScreen(point, screen)) {
    return name(object) + " is hidden: it is off the screen";
  }
  if (std::string cover = coveringElement(engine, object, point); !cover.empty()) {
    return name(object) + " is covered by " + cover;
  }
  return point;
}

}  // namespace

std::variant<Vec2, std::string> tapPoint(Engine& engine, const SceneObject& object) {
  // Laid out for the screen the touches are on, as the interface routes them.
  const Vec2 screen(engine.input().state().screenSize());
  engine.ui().setScreenSize(screen);
  if (const Canvas* canvas = canvasAtOrAbove(object)) {
    return interfacePoint(engine, object, *canvas, screen);
  }
  return scenePoint(engine, object, screen);
}

}  // namespace kv::app::drive
