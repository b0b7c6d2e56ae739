#pragma once

namespace kv::render {

// The fraction of the window's size the 3D scene is drawn at (the interface is always drawn at
// full size): dynamic resolution. While the scene's drawing runs over its budget the scale
// steps down, so the frame rate holds at the cost of some sharpness; once the drawing would
// fit the budget again at the next step up, with room to spare, it steps back up. Steps wait
// for enough frames that one slow frame changes nothing and the scale does not flicker.
//
// A scene drawn straight into the window at full scale has to be scaled up onto it once it is
// smaller, and that pass costs the window's whole area whatever the scale: on a GPU it is
// nearly free, on a software rasteriser it costs about what the smaller scene saves. So that
// first step down is a trial: once its timings come in, the scene's cost there (the upscale
// included) is compared with what it was at full scale, and a step that does not pay is taken
// back and not tried again for a while. A scene that is composited anyway (its glow) pays for
// that pass at every scale, and each step down saves.
class RenderScale {
 public:
  static constexpr float kMinimum = 0.5f;
  static constexpr float kStep = 0.125f;
  static constexpr int kFramesToLower = 20;
  static constexpr int kFramesToRaise = 90;
  // Timings arrive a few frames after the frame they time: after a step, the first ones are
  // still of the old scale.
  static constexpr int kFramesToSettle = 6;
  // Frames a step down is measured over before it is kept or taken back.
  static constexpr int kFramesToJudge = 20;
  // A step down is kept when it brings the cost below this part of what it was.
  static constexpr float kPaysBelow = 0.9f;
  // Frames a step that did not pay waits before it is tried again (the scene may have changed):
  // half a minute at 90 frames a second.
  static constexpr int kFramesToRetry = 2700;

  float scale() const { return scale_; }
  // `drawMs`: what the scene took at the current scale, the pass that puts it on the window
  // included; `budgetMs`: what it may take; `directAtFullScale`: at full scale the scene
  // would be drawn straight into the window, with no pass to put it there.
  void frameDrawn(float drawMs, float budgetMs, bool directAtFullScale);
  void reset();

 private:
  void stepTo(float scale);
  // Ends the trial of a step down: kept, or taken back when it did not pay.
  void judge();

  float scale_ = 1.0f;
  int over_ = 0;
  int roomy_ = 0;
  // What the frames running over have cost lately, for the trial of the step they lead to.
  float overMs_ = 0.0f;
  int settling_ = 0;
  // A step down on trial: the cost at full scale, and what the trial's frames have cost so far.
  bool trying_ = false;
  float costAboveMs_ = 0.0f;
  float trialMs_ = 0.0f;
  int trialFrames_ = 0;
  // Frames until a scene drawn straight into the window may try a step down again.
  int retryIn_ = 0;
};

}  // namespace kv::render
