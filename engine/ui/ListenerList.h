#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/InlineFunction.h"

namespace kv {

template <class Signature>
class ListenerList;

// Callbacks that code adds to an interface element (a button's clicks, a toggle's changes),
// each known by the handle add() returns so that its owner can take it away again.
//
// A listener may add or remove listeners, itself included, while it is being called: one
// added during a call waits for the next one, one removed is not called any more. Copies
// start empty, because a listener belongs to the code that added it to this very element
// (a copied button must not call into the original's owner).
template <class... Args>
class ListenerList<void(Args...)> {
 public:
  using Listener = InlineFunction<void(Args...)>;

  ListenerList() = default;
  ListenerList(const ListenerList&) {}
  ListenerList& operator=(const ListenerList&) = delete;

  // Returns the listener's handle (never 0); an empty function is not added and gives 0.
  int add(Listener listener) {
    if (!listener) return 0;
    const int handle = nextHandle_++;
    (calling_ > 0 ? added_ : entries_).push_back({handle, std::move(listener)});
    return handle;
  }

  // False when no listener has that handle (already removed, or never added here).
  bool remove(int handle) {
    if (handle <= 0) return false;
    for (std::vector<Entry>* list : {&entries_, &added_}) {
      for (Entry& entry : *list) {
        if (entry.handle != handle) continue;
        // The entry may be the one running right now: mark it, erase it after the call.
        entry.handle = 0;
        compact();
        return true;
      }
    }
    return false;
  }

  void clear() {
    for (Entry& entry : entries_) entry.handle = 0;
    added_.clear();
    compact();
  }

  std::size_t size() const {
    auto live = [](const Entry& entry) { return entry.handle != 0; };
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), live) +
                                    std::count_if(added_.begin(), added_.end(), live));
  }

  void call(Args... args) {
    ++calling_;
    // Listeners added meanwhile go to added_, so entries_ neither grows nor moves here.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].handle != 0) entries_[i].listener(args...);
    }
    --calling_;
    compact();
  }

 private:
  struct Entry {
    int handle = 0;  // 0: removed
    Listener listener;
  };

  void compact() {
    if (calling_ > 0) return;
    std::erase_if(entries_, [](const Entry& entry) { return entry.handle == 0; });
    for (Entry& entry : added_) {
      if (entry.handle != 0) entries_.push_back(std::move(entry));
    }
    added_.clear();
  }

  std::vector<Entry> entries_;
  std::vector<Entry> added_;
  int nextHandle_ = 1;
  int calling_ = 0;
};

}  // namespace kv
