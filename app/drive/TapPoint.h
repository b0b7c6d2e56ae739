#pragma once

#include <string>
#include <variant>

#include "engine/math/Math.h"

namespace kv {
class Engine;
class SceneObject;
}  // namespace kv

namespace kv::app::drive {

// Where a finger taps `object`, in screen pixels (origin bottom-left): the centre of its
// rectangle for an interface element, else the centre of what it draws as the main camera sees
// it. The reason instead when a player could not tap it there: it is hidden (its canvas is
// switched off, it has no size, it is off the screen or not seen by a camera) or covered (the
// press would land on another interface element).
std::variant<Vec2, std::string> tapPoint(Engine& engine, const SceneObject& object);

}  // namespace kv::app::drive
