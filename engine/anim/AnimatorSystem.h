#pragma once

#include <cstddef>
#include <string>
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

  // Logs a problem with animator data or use unless the same line was logged before: copies of
  // one template share their mistakes, and game code may repeat a bad call every frame.
  void reportOnce(std::string line);

 private:
  std::vector<Animator*> live_;
  std::vector<std::string> reported_;
};

}  // namespace kv
