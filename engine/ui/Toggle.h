#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiCall.h"

namespace kv {

// An on/off switch: a tap flips it. Each change calls the calls of `onValueChanged` written
// in data (the behaviour reads isOn itself), then the listeners code added, with the new
// value. `graphic` (a check mark, say, on a child: the toggle's own image must stay to take
// taps) is shown while it is on. For a richer switch, the objects `onState` and `offState`
// (children with their own images and labels) are switched on while the toggle is on and off
// respectively.
//
// Writing isOn directly changes the state without telling anyone (the graphic follows when
// the interface is next laid out); setIsOn tells.
class Toggle final : public Selectable {
  KV_COMPONENT(Toggle)
 public:
  bool isOn = false;
  Ref<Image> graphic;
  Ref<SceneObject> onState;
  Ref<SceneObject> offState;
  std::vector<UiCall> onValueChanged;

  static void describe(FieldList& fields) {
    describeSelectable(fields);
    fields.KV_FIELD(isOn).KV_FIELD(graphic).KV_FIELD(onState).KV_FIELD(offState).KV_FIELD(
        onValueChanged);
  }

  void setIsOn(bool on);

  int addListener(InlineFunction<void(bool)> listener) {
    return listeners_.add(std::move(listener));
  }
  bool removeListener(int handle) { return listeners_.remove(handle); }
  void removeAllListeners() { listeners_.clear(); }

  // Shows or hides the graphic and the two state objects to match isOn.
  void syncGraphic() const;

 private:
  void onLive() override { syncGraphic(); }
  void tap() override { setIsOn(!isOn); }

  ListenerList<void(bool)> listeners_;
};

}  // namespace kv
