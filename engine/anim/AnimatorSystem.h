#pragma once

#include <cstddef>
#include <vector>

namespace kv {

class Animator;

// Steps every live Animator once per frame on scaled time; the engine runs it after the tweens.
class AnimatorSystem {
 public:
  AnimatorSystem();
  ~AnimatorSystem();
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  static AnimatorSystem& current();
  static bool hasCurrent();

  void update(float scaledDelta);

  // Animators register while they are live.
  void add(Animator& animator);
  void remove(Animator& animator);
  std::size_t liveCount() const { return live_.size(); }

 private:
  std::vector<Animator*> live_;
};

}  // namespace kv
