#pragma once

namespace kv::render {

// The fraction of the window's size the 3D scene is drawn at (the interface is always drawn at
// full size): dynamic resolution. While the scene's drawing runs over its budget the scale
// steps down, so the frame rate holds at the cost of some sharpness; once the drawing would
// fit the budget again at the next step up, with room to spare, it steps back up. Steps wait
// for enough frames that one slow frame changes nothing and the scale does not flicker.
class RenderScale {
 public:
  static constexpr float kMinimum = 0.5f;
  static constexpr float kStep = 0.125f;
  static constexpr int kFramesToLower = 20;
  static constexpr int kFramesToRaise = 90;

  float scale() const { return scale_; }
  // `drawMs`: what drawing the scene took at the current scale; `budgetMs`: what it may take.
  void frameDrawn(float drawMs, float budgetMs);
  void reset();

 private:
  float scale_ = 1.0f;
  int over_ = 0;
  int roomy_ = 0;
};

}  // namespace kv::render
