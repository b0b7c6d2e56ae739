#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/InlineFunction.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiCall.h"

namespace kv {

// A tappable element: a tap (press and release over it) clicks it, unless it is not
// interactable. A click calls the calls of `onClick` written in data, in order, then the
// listeners code added. removeAllListeners() removes the code's listeners only; the data's
// calls belong to the data.
class Button final : public Selectable {
  KV_COMPONENT(Button)
 public:
  std::vector<UiCall> onClick;

  static void describe(FieldList& fields) {
    describeSelectable(fields);
    fields.KV_FIELD(onClick);
  }

  // Returns the handle removeListener takes.
  int addListener(InlineFunction<void()> listener) { return listeners_.add(std::move(listener)); }
  bool removeListener(int handle) { return listeners_.remove(handle); }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // What a tap does; nothing while the button is not interactable or not live.
  void click();

 private:
  void tap() override { click(); }

  ListenerList<void()> listeners_;
};

}  // namespace kv
