#pragma once

#include "engine/tween/Tweens.h"

namespace kv {

class Component;
class SceneObject;

// How an Animator's colour track reaches a renderer: the render module, which owns renderers,
// fills this in (Animator::setColorBinding) so that animation does not depend on it. Until it
// does, colour tracks change nothing.
struct AnimatorColorBinding {
  // The component whose colour the object's animator drives (its renderer), or null.
  Component* (*find)(SceneObject& object) = nullptr;
  ColorAccess access{};
};

}  // namespace kv
