/*
 * Walks one object's components and calls the member function that matches a physics or visibility
 * event on the live behaviours whose type mask holds that hook. The three public entry points
 * share one filtered loop and differ only in the hook they pass and the call they hand it.
 */
#include "engine/core/HookDispatch.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace kv {
namespace {

template <class Call>
void forEachListening(SceneObject& object, Hook hook, Call&& call) {
  // Indexing (not iterators): a hook may add components to the object.
  const std::size_t count = object.componentCount();
  // The count taken up front keeps components added by a hook out of this dispatch; the second
  // test keeps the index in bounds if a hook shortens the list. With 3 components at the start and
  // 5 after the first hook, indices 0 to 2 are visited.
  for (std::size_t i = 0; i < count && i < object.componentCount(); ++i) {
    Component* component = object.componentAt(i);
    // A behaviour destroyed by an earlier hook of the same dispatch hears nothing more.
    if (!component->isLive() || component->isDestroying() || !component->type().has(hook)) {
      continue;
    }
    // The cast relies on the mask test above: a component whose type has one of these hooks must
    // be a Behaviour.
    call(static_cast<Behaviour&>(*component));
  }
}

}  // namespace

void HookDispatch::collision(SceneObject& object, Hook hook, const Collision& collision) {
  forEachListening(object, hook, [&](Behaviour& b) {
    if (hook == Hook::CollisionEnter) b.onCollisionEnter(collision);
    if (hook == Hook::CollisionStay) b.onCollisionStay(collision);
    if (hook == Hook::CollisionExit) b.onCollisionExit(collision);
  });
}

void HookDispatch::trigger(SceneObject& object, Hook hook, Collider& other) {
  forEachListening(object, hook, [&](Behaviour& b) {
    if (hook == Hook::TriggerEnter) b.onTriggerEnter(other);
    if (hook == Hook::TriggerStay) b.onTriggerStay(other);
    if (hook == Hook::TriggerExit) b.onTriggerExit(other);
  });
}

void HookDispatch::visibility(SceneObject& object, bool visible) {
  forEachListening(object, visible ? Hook::BecameVisible : Hook::BecameInvisible,
                   [visible](Behaviour& b) {
                     if (visible) {
                       b.onBecameVisible();
                     } else {
                       b.onBecameInvisible();
                     }
                   });
}

}  // namespace kv
