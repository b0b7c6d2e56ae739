/*
 * Moves the focus of an interface between its elements by keyboard or gamepad. moveOf() reduces a
 * frame's input to one move, and apply() carries it out on the candidates given, returning an
 * element only when that one is to be activated. Focus is kept as a reference and looked up in the
 * list at each call, so it falls back to a default when its element is no longer offered. Keys
 * that move focus show the ring; a pointer press hides it.
 */
#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace kv {
namespace {

Vec2 centreOf(const Vec4& rect) {
  return {rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
}

// Leaning sideways counts double, so the element straight ahead beats a nearer one off to
// the side.
constexpr float kSidewaysWeight = 2.0f;

// Gives -1 when the element is not on offer, which sends apply() to the default.
int indexOf(std::span<const FocusCandidate> candidates, const Selectable* element) {
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i].element == element) return static_cast<int>(i);
  }
  return -1;
}

// The screen's firstSelected counts only if it is among the candidates; otherwise the first one is
// taken, so the list must not be empty.
int defaultIndex(std::span<const FocusCandidate> candidates, const Canvas* screen) {
  if (screen) {
    if (const SceneObject* first = screen->firstSelected.get()) {
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (&candidates[i].element->object() == first) return static_cast<int>(i);
      }
    }
  }
  return 0;
}

// The nearest candidate from `from` in `direction`, or `from` when there is none that way.
int nearestTowards(std::span<const FocusCandidate> candidates, int from, Vec2 direction) {
  const Vec2 origin = centreOf(candidates[static_cast<std::size_t>(from)].rect);
  int best = from;
  float bestScore = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (static_cast<int>(i) == from) continue;
    const Vec2 offset = centreOf(candidates[i].rect) - origin;
    const float ahead = offset.x * direction.x + offset.y * direction.y;
    if (ahead <= 0.5f) continue;  // beside or behind, give or take rounding
    const float sideways = std::abs(offset.x * direction.y - offset.y * direction.x);
    // Heading right, an element 100 straight ahead scores 100, while one 60 ahead and 30 to the
    // side scores 60 + 2 * 30 = 120 and loses although it is nearer.
    const float score = ahead + kSidewaysWeight * sideways;
    if (score < bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

// The first match wins when several keys go down in one frame, with Tab before the arrows and
// those before activation.
UiFocus::Move UiFocus::moveOf(const InputState& input) {
  if (input.getKeyDown(Key::Tab)) {
    const bool back = input.getKey(Key::LeftShift) || input.getKey(Key::RightShift);
    return back ? Move::Previous : Move::Next;
  }
  const auto anyDown = [&input](std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [&input](Key k) { return input.getKeyDown(k); });
  };
  if (anyDown({Key::Up, Key::PadUp, Key::PadStickUp})) return Move::Up;
  if (anyDown({Key::Down, Key::PadDown, Key::PadStickDown})) return Move::Down;
  if (anyDown({Key::Left, Key::PadLeft, Key::PadStickLeft})) return Move::Left;
  if (anyDown({Key::Right, Key::PadRight, Key::PadStickRight})) return Move::Right;
  if (input.getKeyDown(Key::Return)) return Move::Activate;
  if (input.getKeyDown(Key::PadA)) return Move::PadActivate;
  return Move::None;
}

Selectable* UiFocus::apply(Move move, std::span<const FocusCandidate> candidates,
                           const Canvas* screen) {
  // Leaves the focus as it was, so it can resume if the same element is offered again.
  if (candidates.empty()) return nullptr;
  int current = indexOf(candidates, focused_.get());
  const bool arrived = current < 0;
  if (arrived) current = defaultIndex(candidates, screen);
  // Stored even when there is no move, so the focus rests on a current candidate.
  focused_ = Ref<Selectable>(candidates[static_cast<std::size_t>(current)].element);
  if (move == Move::None) return nullptr;
  if (move == Move::Activate) return focused_.get();
  // Such a screen keeps the arrows and the pad's A button for itself, while Tab and Return still
  // work here.
  const bool steering = screen && !screen->arrowsMoveFocus;
  if (move == Move::PadActivate) return steering ? nullptr : focused_.get();
  const bool sideways = move == Move::Left || move == Move::Right;
  // Sideways moves can be switched off alone, leaving up and down to move the focus.
  if (sideways && screen && !screen->arrowsLeftRightMoveFocus) return nullptr;
  const bool arrow = move != Move::Next && move != Move::Previous;
  if (arrow && steering) return nullptr;
  ringVisible_ = true;
  // The first key on a screen only shows where the focus is.
  if (arrived) return nullptr;
  const auto count = static_cast<int>(candidates.size());
  int next = current;
  switch (move) {
    case Move::Next:
      next = (current + 1) % count;
      break;
    case Move::Previous:
      // Adding count first keeps the remainder from going negative: of 3 elements, 0 goes back to
      // (0 + 3 - 1) % 3 = 2.
      next = (current + count - 1) % count;
      break;
    case Move::Up:
      // Up is positive y, as rectangles are measured from the bottom. With nothing that way the
      // focus stays put.
      next = nearestTowards(candidates, current, {0.0f, 1.0f});
      break;
    case Move::Down:
      next = nearestTowards(candidates, current, {0.0f, -1.0f});
      break;
    case Move::Left:
      next = nearestTowards(candidates, current, {-1.0f, 0.0f});
      break;
    case Move::Right:
      next = nearestTowards(candidates, current, {1.0f, 0.0f});
      break;
    case Move::None:
    case Move::Activate:
    case Move::PadActivate:
      break;
  }
  focused_ = Ref<Selectable>(candidates[static_cast<std::size_t>(next)].element);
  return nullptr;
}

// Focus follows the pointer, so later key moves start from the element pressed last.
void UiFocus::pointerPressed(Selectable* element) {
  focused_ = Ref<Selectable>(element);
  ringVisible_ = false;
}

}  // namespace kv
