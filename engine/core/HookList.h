#pragma once

#include <cstddef>
#include <vector>

namespace kv {

class Behaviour;

// A dense list of the live behaviours that define one per-frame hook, in the order they went
// live. Removal blanks the entry at once; entries added during a pass are not visited until
// the next pass; blanks are squeezed out after each pass.
class HookList {
 public:
  explicit HookList(int slot) : slot_(slot) {}

  void add(Behaviour& behaviour);
  void remove(Behaviour& behaviour);
  std::size_t size() const { return entries_.size(); }

  template <class Call>
  void run(Call&& call) {
    if (depth_ == 0) compact();
    ++depth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (Behaviour* behaviour = entries_[i]) call(*behaviour);
    }
    if (--depth_ == 0) compact();
  }

 private:
  void compact();

  int slot_;  // which of the behaviour's slot indices this list uses
  int depth_ = 0;
  bool hasBlanks_ = false;
  std::vector<Behaviour*> entries_;
};

}  // namespace kv
