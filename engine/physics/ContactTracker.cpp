#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace kv {
namespace {

bool pairLess(const ContactEvent& x, const ContactEvent& y) {
  return x.a != y.a ? x.a < y.a : x.b < y.b;
}

bool samePair(const ContactEvent& x, const ContactEvent& y) {
  return x.a == y.a && x.b == y.b;
}

}  // namespace

void ContactTracker::reserve(std::size_t pairs) {
  previous_.reserve(pairs);
  current_.reserve(pairs);
  // Every pair may end and another begin in the same step.
  events_.reserve(2 * pairs);
}

void ContactTracker::beginStep() {
  current_.clear();
}

void ContactTracker::touch(const ContactEvent& pair) {
  ContactEvent& stored = current_.emplace_back(pair);
  if (stored.b < stored.a) {
    std::swap(stored.a, stored.b);
    std::swap(stored.keyA, stored.keyB);
    stored.normal = -stored.normal;
  }
  if (stored.trigger) {
    stored.point = glm::vec3(0.0f);
    stored.normal = glm::vec3(0.0f);
  }
}

void ContactTracker::endStep() {
  // std::sort rather than a stable sort: the stable one allocates a scratch buffer every call.
  std::sort(current_.begin(), current_.end(), pairLess);
  current_.erase(std::unique(current_.begin(), current_.end(), samePair), current_.end());

  events_.clear();
  auto before = previous_.begin();
  auto now = current_.begin();
  while (before != previous_.end() || now != current_.end()) {
    if (now == current_.end() || (before != previous_.end() && pairLess(*before, *now))) {
      emit(*before++, ContactPhase::Exit);
    } else if (before == previous_.end() || pairLess(*now, *before)) {
      emit(*now++, ContactPhase::Enter);
    } else if (before->trigger != now->trigger) {
      // A collider that turned into a trigger (or back) while touching ends one kind of
      // contact and starts the other.
      emit(*before++, ContactPhase::Exit);
      emit(*now++, ContactPhase::Enter);
    } else {
      ++before;
      emit(*now++, ContactPhase::Stay);
    }
  }
  std::swap(previous_, current_);
}

void ContactTracker::forget(ColliderId collider) {
  std::erase_if(previous_, [collider](const ContactEvent& pair) {
    return pair.a == collider || pair.b == collider;
  });
}

void ContactTracker::emit(const ContactEvent& pair, ContactPhase phase) {
  ContactEvent& event = events_.emplace_back(pair);
  event.phase = phase;
  if (phase == ContactPhase::Exit) {
    event.point = glm::vec3(0.0f);
    event.normal = glm::vec3(0.0f);
  }
}

}  // namespace kv
