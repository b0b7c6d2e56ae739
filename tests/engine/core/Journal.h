#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv::test {

using Lines = std::vector<std::string>;

// What the test behaviours did, in order, as "label.hook" lines.
inline Lines& journal() {
  static Lines lines;
  return lines;
}

// A behaviour that writes every hook it gets into the journal. `action` runs after the
// journal line, so a case can change the world from inside a hook.
class Recorder : public Behaviour {
  KV_BEHAVIOUR(Recorder)
 public:
  Recorder() = default;
  explicit Recorder(std::string name) : label(std::move(name)) {}

  std::string label = "r";
  std::function<void(Recorder& self, const std::string& hook)> action;

  // Data can name the label: { "type": "Recorder", "label": "boss" }.
  static void describe(FieldList& fields) { fields.KV_FIELD(label); }

 private:
  void note(const char* hook) {
    journal().push_back(label + "." + hook);
    if (action) action(*this, hook);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixed"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

inline Recorder* addRecorder(SceneObject& object, const std::string& label) {
  return object.addComponent<Recorder>(label);
}

}  // namespace kv::test
