#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/core/Ref.h"
#include "engine/input/InputState.h"
#include "engine/math/Math.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiFocus.h"

namespace kv {

namespace render {
class RenderFrame;
}
class Canvas;
class Image;
class SceneObject;
class Selectable;
class Text;
struct LayoutFrame;

// The interface: the live canvases, the pointer routing that lets them take touches, and
// the items they put into each frame.
//
// Pointer routing (once per frame, after input, before the game's updates): a touch whose
// press lands on a raycast target under a live canvas, where the button or toggle owning
// that target (on it or an ancestor) is interactable, belongs to the interface until it
// lifts. While the finger stays over that element it shows pressed; lifting it there taps
// it. The game still sees every touch and asks pointerOverInterface to leave the
// interface's alone. The topmost target wins: higher sorting order, then later in the
// hierarchy (what draws on top).
class UiSystem {
 public:
  UiSystem();
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem& current();
  static bool hasCurrent();

  // The touches routing reads; none (the default) routes nothing.
  void setInput(const InputState* input) { input_ = input; }
  void routePointers();
  // Keyboard focus (see UiFocus): moves it for the keys that went down this frame and taps
  // the focused element on Return. Runs after routePointers.
  void navigate();
  const UiFocus& focus() const { return focus_; }
  // Called after every tap the player makes on an element, by pointer or by Return: the click
  // every button and toggle makes.
  void setTapListener(InlineFunction<void()> listener) { tapListener_ = std::move(listener); }
  // Whether the touch at `touchIndex` (as InputState::getTouch counts them) this frame is
  // the interface's.
  bool pointerOverInterface(int touchIndex) const;
  bool isPressed(const Selectable& element) const;
  // The object of the topmost raycast target at `position` (pixels of the screen routing last
  // used): what a press landing there would land on, or null where it would reach the game.
  SceneObject* raycastTargetAt(Vec2 position);

  // Appends every visible image and text, laid out for a screen of `screenSize` pixels.
  void emit(render::RenderFrame& frame, glm::vec2 screenSize);

  // The screen rect transforms lay out against: the last one emitted or routed for.
  Vec2 screenSize() const { return screenSize_; }
  void setScreenSize(Vec2 size) { screenSize_ = size; }

  SpriteLibrary& sprites() { return sprites_; }

  // Canvases register while they are live.
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

 private:
  // One drawable element, in drawing order.
  struct Node {
    SceneObject* object = nullptr;
    SceneObject* canvasObject = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Selectable* selectable = nullptr;  // on the same object: tints the image
    Vec4 rect{0.0f};                   // pixels
    float pixelsPerUnit = 1.0f;
    int sortingOrder = 0;
  };
  // A touch the interface owns.
  struct Claim {
    int fingerId = -1;  // -1: free
    Ref<Selectable> target;
    bool over = false;
  };

  void layout(Vec2 screen);
  // controlsShown: false for a canvas below a modal one, whose buttons and toggles are left out.
  void visit(SceneObject& object, const LayoutFrame& frame, const Canvas& canvas,
             bool controlsShown);
  const Node* targetAt(Vec2 position) const;
  Selectable* selectableAt(Vec2 position) const;
  Claim* claimOf(int fingerId);
  void emitImage(const Node& node, render::RenderFrame& frame);
  // The topmost screen's elements into focusCandidates_; returns that screen's canvas.
  const Canvas* gatherFocusCandidates();
  void emitFocusRing(render::RenderFrame& frame);
  void tapElement(Selectable& element);

  const InputState* input_ = nullptr;
  Vec2 screenSize_{0.0f};
  std::vector<Ref<Canvas>> canvases_;  // in the order they went live
  std::vector<Canvas*> drawOrder_;
  std::vector<Node> nodes_;
  std::array<Claim, InputState::kMaxTouches> claims_{};
  std::array<bool, InputState::kMaxTouches> overInterface_{};
  SpriteLibrary sprites_;
  UiFocus focus_;
  std::vector<FocusCandidate> focusCandidates_;
  InlineFunction<void()> tapListener_;
};

}  // namespace kv
