#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace kv {

// Turns the pairs found touching after each step into enter / stay / exit events by comparing
// them with the previous step's pairs. Events come out sorted by (a, b); buffers are reused, so
// a steady number of contacts costs no allocation.
class ContactTracker {
 public:
  void reserve(std::size_t pairs);

  // Starts collecting the pairs touching after a step.
  void beginStep();
  // Records a touching pair; `normal` points from `b` towards `a`. The order of a and b does not
  // matter. A pair reported twice in one step keeps one of its reports.
  void touch(const ContactEvent& pair);
  // Compares the collected pairs with the previous step's and produces the events.
  void endStep();

  std::span<const ContactEvent> events() const { return events_; }

  // The collider is gone: it leaves no exit behind and appears in no later event.
  void forget(ColliderId collider);

 private:
  void emit(const ContactEvent& pair, ContactPhase phase);

  std::vector<ContactEvent> previous_;
  std::vector<ContactEvent> current_;
  std::vector<ContactEvent> events_;
};

}  // namespace kv
