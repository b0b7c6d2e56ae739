#pragma once

namespace kv {

// Where the mixer's output goes. The frame loop calls advance() once per frame with the real
// (unscaled) frame time, because sound keeps playing while game time is frozen; a device driven by
// a sound card ignores it, a device without one uses it as its clock.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void advance(double realSeconds) = 0;
};

}  // namespace kv
