/*
 * Flattens the live canvases into one list of nodes in drawing order, and works from that list for
 * hit tests, keyboard focus and drawing. Read forwards the list paints from bottom to top; read
 * backwards it gives the topmost hit first. The nodes hold raw pointers, so routing, navigation,
 * raycast queries and emission each call layout to rebuild the list before reading it, and routing
 * does so again after a tap has run game code. What must outlive a frame, the canvases and the
 * claimed elements, is held through Ref instead.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace kv {
namespace {

UiSystem* gCurrentUi = nullptr;

// The lower and left edges belong to the rect, the upper and right ones do not: a rect at x 0, 100
// wide, holds 0 but not 100, so of two elements side by side just one is hit.
bool contains(const Vec4& rect, Vec2 point) {
  return point.x >= rect.x && point.x < rect.x + rect.z && point.y >= rect.y &&
         point.y < rect.y + rect.w;
}

// A disabled canvas hides the canvases under it too, although they are live themselves.
bool hiddenByOuterCanvas(const Canvas& canvas) {
  // Starts at the parent because layout has already checked that the canvas itself is live.
  for (const Transform* t = canvas.transform().parent(); t; t = t->parent()) {
    const Canvas* outer = t->object().getComponent<Canvas>();
    if (outer && !outer->enabled()) return true;
  }
  return false;
}

render::FillMethod fillOf(const Image& image) {
  // The fill method counts for a Filled image alone; other types may carry one that has no effect.
  if (image.type != ImageType::Filled) return render::FillMethod::None;
  switch (image.fillMethod) {
    case FillMethod::Horizontal:
      return render::FillMethod::Horizontal;
    case FillMethod::Vertical:
      return render::FillMethod::Vertical;
    case FillMethod::Radial:
      return render::FillMethod::Radial;
  }
  return render::FillMethod::None;
}

// Text data gives its lengths in canvas units and the renderer gets pixels, so size, outline and
// shadow scale together: font size 20 at 1.5 pixels per unit becomes 30.
render::TextStyle styleOf(const Text& text, float pixelsPerUnit) {
  render::TextStyle style;
  style.colour = text.color;
  style.size = static_cast<float>(text.fontSize) * pixelsPerUnit;
  style.anchor = text.anchor;
  style.alignment = text.alignment;
  style.weight = text.fontStyle;
  style.outlineColour = text.outlineColor;
  style.outlineWidth = text.outlineWidth * pixelsPerUnit;
  style.shadowColour = text.shadowColor;
  style.shadowOffset = text.shadowOffset * pixelsPerUnit;
  style.shrinkToFit = text.shrinkToFit;
  style.allCaps = text.allCaps;
  return style;
}

// A sliced sprite is cut at its middle: each quarter is one corner.
constexpr float kSliceAtMiddle = 0.5f;

// The focus ring: warm gold, which stands out on the cool colours of space, a few units
// outside the element.
constexpr Color kFocusRingColour{1.0f, 0.84f, 0.25f, 1.0f};
// In canvas units; emitFocusRing scales it to pixels.
constexpr float kFocusRingGap = 6.0f;

}  // namespace

UiSystem::UiSystem() {
  gCurrentUi = this;
}

UiSystem::~UiSystem() {
  // A newer system may have taken over as the current one; destroying an older one must not clear
  // it.
  if (gCurrentUi == this) gCurrentUi = nullptr;
}

// Needs a current system; ask hasCurrent first where there may be none.
UiSystem& UiSystem::current() {
  return *gCurrentUi;
}

bool UiSystem::hasCurrent() {
  return gCurrentUi != nullptr;
}

void UiSystem::addCanvas(Canvas& canvas) {
  const Ref<Canvas> ref(&canvas);
  // A second registration is ignored and keeps the first place, which decides the drawing order
  // among equal sorting orders.
  if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) {
    canvases_.push_back(ref);
  }
}

void UiSystem::removeCanvas(Canvas& canvas) {
  std::erase(canvases_, Ref<Canvas>(&canvas));
}

void UiSystem::layout(Vec2 screen) {
  nodes_.clear();
  drawOrder_.clear();
  for (const Ref<Canvas>& ref : canvases_) {
    if (Canvas* canvas = ref.get(); canvas && canvas->isLive()) drawOrder_.push_back(canvas);
  }
  // Insertion sort: stable (equal orders keep the order they went live in) and it never
  // allocates, unlike std::stable_sort.
  for (std::size_t i = 1; i < drawOrder_.size(); ++i) {
    // Orders 0, 5, 5, 2: the 2 moves past both fives to give 0, 2, 5, 5. The strict comparison
    // stops at an equal order, which is what keeps the sort stable.
    Canvas* canvas = drawOrder_[i];
    std::size_t j = i;
    for (; j > 0 && drawOrder_[j - 1]->sortingOrder > canvas->sortingOrder; --j) {
      drawOrder_[j] = drawOrder_[j - 1];
    }
    drawOrder_[j] = canvas;
  }
  // Stays 0 when no canvas is modal, so every canvas then keeps its controls. With three canvases
  // and the middle one modal it is 1: the lowest loses its buttons and toggles, the other two keep
  // theirs.
  std::size_t topModal = 0;
  for (std::size_t i = 0; i < drawOrder_.size(); ++i) {
    if (drawOrder_[i]->modal && !hiddenByOuterCanvas(*drawOrder_[i])) topModal = i;
  }
  for (std::size_t i = 0; i < drawOrder_.size(); ++i) {
    Canvas* canvas = drawOrder_[i];
    if (hiddenByOuterCanvas(*canvas)) continue;
    const bool controlsShown = i >= topModal;
    visit(canvas->object(), LayoutFrame::of(canvas->object(), screen), *canvas, controlsShown);
  }
}

void UiSystem::visit(SceneObject& object, const LayoutFrame& frame, const Canvas& canvas,
                     bool controlsShown) {
  // The object's own node goes in before its children are visited, so children draw over their
  // parent and are hit before it.
  Node node;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component* component = object.componentAt(i);
    // Comparing type descriptors matches the exact type, which makes the static casts below valid.
    const ComponentType* type = &component->type();
    if (type == &componentType<Image>()) {
      if (!node.image) node.image = static_cast<Image*>(component);
    } else if (type == &componentType<Text>()) {
      if (!node.text) node.text = static_cast<Text*>(component);
    } else if (type == &componentType<Button>()) {
      // A button that is not live leaves the place free for a live button or toggle further on,
      // whereas the first image and first text are taken whatever their state.
      if (!node.selectable && component->isLive())
        node.selectable = static_cast<Button*>(component);
    } else if (type == &componentType<Toggle>()) {
      auto* toggle = static_cast<Toggle*>(component);
      // Runs even for a toggle that is not live, and before the live checks and the children
      // below, so whatever it changes there counts in this same layout.
      toggle->syncGraphic();
      if (!node.selectable && component->isLive()) node.selectable = toggle;
    }
  }
  // Leaves before the children, so a control under a modal canvas vanishes with its label and
  // icon, while plain images and texts beside it still draw.
  if (node.selectable && !controlsShown) return;
  if (node.image && !node.image->isLive()) node.image = nullptr;
  if (node.text && !node.text->isLive()) node.text = nullptr;
  // An element with no live graphic of its own gets no node: the focus cannot reach it, but a
  // press on a child's image still can.
  if (node.image || node.text) {
    node.object = &object;
    node.canvasObject = &canvas.object();
    node.rect = frame.screenRect();
    node.pixelsPerUnit = frame.pixelsPerUnit();
    node.sortingOrder = canvas.sortingOrder;
    nodes_.push_back(node);
  }
  for (Transform* childTransform : object.transform().children()) {
    SceneObject& child = childTransform->object();
    if (!child.activeInHierarchy()) continue;
    // A canvas below draws in its own turn (or not at all while it is disabled).
    if (child.getComponent<Canvas>()) continue;
    visit(child, frame.child(child.getComponent<RectTransform>(), child.transform()), canvas,
          controlsShown);
  }
}

const UiSystem::Node* UiSystem::targetAt(Vec2 position) const {
  // Only images catch a pointer; a node with text alone is passed over.
  for (auto node = nodes_.rbegin(); node != nodes_.rend(); ++node) {
    const Image* image = node->image;
    if (image && image->raycastTarget && image->isLive() && contains(node->rect, position)) {
      return &*node;
    }
  }
  return nullptr;
}

Selectable* UiSystem::selectableAt(Vec2 position) const {
  const Node* node = targetAt(position);
  if (!node) return nullptr;
  // The topmost target takes the press, for the first element at or above it that can take
  // presses at all; a disabled one lets it fall to nothing.
  for (const Transform* t = &node->object->transform(); t; t = t->parent()) {
    // A press on an icon inside a button climbs from the icon to the button here.
    const SceneObject& owner = t->object();
    for (std::size_t i = 0; i < owner.componentCount(); ++i) {
      auto* element = dynamic_cast<Selectable*>(owner.componentAt(i));
      if (element && element->isLive()) return element->interactable ? element : nullptr;
    }
    // The canvas's own object is still searched, but nothing above it: a press in a nested canvas
    // does not reach a button that encloses that canvas.
    if (&owner == node->canvasObject) break;
  }
  return nullptr;
}

SceneObject* UiSystem::raycastTargetAt(Vec2 position) {
  // The nodes may date from before game code changed the interface, so they are rebuilt first.
  layout(screenSize_);
  const Node* node = targetAt(position);
  return node ? node->object : nullptr;
}

// Asked for -1 it finds a free slot, or null when all are taken.
UiSystem::Claim* UiSystem::claimOf(int fingerId) {
  for (Claim& claim : claims_) {
    if (claim.fingerId == fingerId) return &claim;
  }
  return nullptr;
}

void UiSystem::routePointers() {
  // The flags hold for one frame, so they are cleared even when there is no input to read.
  overInterface_.fill(false);
  if (!input_) return;
  const std::span<const Touch> touches = input_->touches();
  bool anyNews = false;
  for (Claim& claim : claims_) {
    if (claim.fingerId < 0) continue;
    const bool stillDown = std::any_of(touches.begin(), touches.end(), [&](const Touch& touch) {
      return touch.fingerId == claim.fingerId;
    });
    if (stillDown) {
      anyNews = true;
    } else {
      // The finger is gone without an Ended or Canceled touch being seen, so the claim is freed
      // and nothing is tapped.
      claim = {};
    }
  }
  for (const Touch& touch : touches) anyNews = anyNews || touch.phase == TouchPhase::Began;
  // With no claimed finger down and no new press there is nothing to route, which spares the
  // layout.
  if (!anyNews) return;

  screenSize_ = Vec2(input_->screenSize());
  bool stale = true;
  for (std::size_t index = 0; index < touches.size(); ++index) {
    const Touch& touch = touches[index];
    Claim* claim = claimOf(touch.fingerId);
    // A finger that first pressed outside the interface stays the game's, even when it slides onto
    // a button.
    if (!claim && touch.phase != TouchPhase::Began) continue;
    // A tap runs the game's code, which may change or unload the interface under the next
    // touch: lay it out again before looking.
    if (stale) layout(screenSize_);
    stale = false;
    Selectable* under = selectableAt(touch.position);
    if (touch.phase == TouchPhase::Began) {
      // A new press under an id that still holds a claim means its lift was not seen; the old
      // claim ends without a tap.
      if (claim) *claim = {};
      focus_.pointerPressed(under);
      claim = under ? claimOf(-1) : nullptr;
      if (!claim) continue;
      claim->fingerId = touch.fingerId;
      claim->target = under;
    }
    // Set before the lift is handled, so the touch still counts as the interface's in the frame
    // its claim ends.
    overInterface_[index] = true;
    // Null once the element has gone: the finger remains the interface's but can no longer tap.
    Selectable* target = claim->target.get();
    claim->over = target && under == target;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      // Read before the claim is cleared. Clearing comes before the tap, so code run by the tap
      // already finds this finger's claim released. A true value also means target is not null.
      const bool tapped = touch.phase == TouchPhase::Ended && claim->over;
      *claim = {};
      if (tapped && target->acceptsTaps()) {
        tapElement(*target);
        stale = true;
      }
    }
  }
}

const Canvas* UiSystem::gatherFocusCandidates() {
  focusCandidates_.clear();
  const SceneObject* screen = nullptr;
  // A canvas on top with nothing to tap, such as one holding only texts, is passed over for the
  // next one down.
  for (auto node = nodes_.rbegin(); node != nodes_.rend() && !screen; ++node) {
    if (node->selectable && node->selectable->acceptsTaps()) screen = node->canvasObject;
  }
  if (!screen) return nullptr;
  for (const Node& node : nodes_) {
    // Compares the canvas object rather than the sorting order, which two canvases may share.
    if (node.canvasObject == screen && node.selectable && node.selectable->acceptsTaps()) {
      focusCandidates_.push_back({node.selectable, node.rect});
    }
  }
  return screen->getComponent<Canvas>();
}

void UiSystem::navigate() {
  if (!input_) return;
  const UiFocus::Move move = UiFocus::moveOf(*input_);
  // While the ring shows, it follows the focus onto a screen that opens over the old one.
  if (move == UiFocus::Move::None && !focus_.ringVisible()) return;
  screenSize_ = Vec2(input_->screenSize());
  // Laid out afresh, since routePointers may have skipped its layout or run a tap after it.
  layout(screenSize_);
  const Canvas* screen = gatherFocusCandidates();
  if (Selectable* chosen = focus_.apply(move, focusCandidates_, screen)) tapElement(*chosen);
}

void UiSystem::tapElement(Selectable& element) {
  // The element is not touched after its tap, which may have removed it.
  element.tap();
  if (tapListener_) tapListener_();
}

void UiSystem::emitFocusRing(render::RenderFrame& frame) {
  const Selectable* focused = focus_.focused();
  if (!focus_.ringVisible() || !focused) return;
  // Gathered again from the current nodes: the interface may have changed since navigate, and a
  // focused element now under another screen gets no ring.
  gatherFocusCandidates();
  for (const Node& node : nodes_) {
    if (node.selectable != focused) continue;
    const bool onTopScreen =
        std::any_of(focusCandidates_.begin(), focusCandidates_.end(),
                    [focused](const FocusCandidate& c) { return c.element == focused; });
    if (!onTopScreen) return;
    // A rim just outside the element, its corners following a sliced element's.
    const float gap = kFocusRingGap * node.pixelsPerUnit;
    render::UiItem ring;
    ring.sortingOrder = node.sortingOrder;
    // The rect is x, y, width, height: with a gap of 6, an element at 100, 50 sized 200 by 80 gets
    // a ring at 94, 44 sized 212 by 92.
    ring.rect = node.rect + Vec4(-gap, -gap, 2.0f * gap, 2.0f * gap);
    ring.colour = kFocusRingColour;
    ring.texture = sprites_.find(Name("roundedRing"));
    // Widened by the gap to stay parallel to the element's corner: a border of 20 at one pixel per
    // unit gives 26, an unsliced element 12.
    const float corner = node.image && node.image->type == ImageType::Sliced
                             ? node.image->border * node.pixelsPerUnit + gap
                             : 2.0f * gap;
    ring.sliceBorder = corner;
    ring.sliceUv = kSliceAtMiddle;
    frame.addUiRect(ring);
    return;
  }
}

bool UiSystem::pointerOverInterface(int touchIndex) const {
  if (touchIndex < 0 || touchIndex >= static_cast<int>(overInterface_.size())) return false;
  return overInterface_[static_cast<std::size_t>(touchIndex)];
}

bool UiSystem::isPressed(const Selectable& element) const {
  // One finger over the element is enough, whatever the others do.
  return std::any_of(claims_.begin(), claims_.end(), [&](const Claim& claim) {
    return claim.over && claim.target.get() == &element;
  });
}

void UiSystem::emit(render::RenderFrame& frame, glm::vec2 screenSize) {
  screenSize_ = screenSize;
  layout(screenSize);
  for (const Node& node : nodes_) {
    // Image before text, so a node's text is added after its own background.
    if (node.image) emitImage(node, frame);
    const Text* text = node.text;
    if (!text || text->text().empty() || text->color.a <= 0.0f || text->fontSize <= 0) continue;
    frame.addUiText(text->text(), node.rect, styleOf(*text, node.pixelsPerUnit), node.sortingOrder);
  }
  emitFocusRing(frame);
}

void UiSystem::emitImage(const Node& node, render::RenderFrame& frame) {
  const Image& image = *node.image;
  Color colour = image.color;
  if (node.selectable) colour *= node.selectable->stateColor(isPressed(*node.selectable));
  // Skips drawing alone: a fully transparent image keeps its node and still catches presses.
  if (colour.a <= 0.0f || node.rect.z <= 0.0f || node.rect.w <= 0.0f) return;
  render::UiItem item;
  item.sortingOrder = node.sortingOrder;
  item.rect = node.rect;
  item.colour = colour;
  item.texture = image.spriteTexture(sprites_);
  item.fill = fillOf(image);
  item.fillAmount = clamp01(image.fillAmount);
  item.fillOrigin = image.fillOrigin;
  item.fillClockwise = image.fillClockwise;
  if (image.type == ImageType::Sliced) {
    // Border units become pixels: 16 at 2 pixels per unit is 32.
    item.sliceBorder = image.border * node.pixelsPerUnit;
    item.sliceUv = kSliceAtMiddle;
  }
  frame.addUiRect(item);
}

}  // namespace kv
