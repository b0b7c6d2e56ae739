#pragma once

#include <chrono>
#include <string>

#include "app/FrameStatistics.h"
#include "engine/render/FrameContributor.h"

namespace kv::app {

// The frame statistics over the game, top left, above every canvas; F3 in a window shows and
// hides it. The text is refreshed twice a second, so it stays readable and costs nothing in
// the frames between.
class StatsOverlay final : public FrameContributor {
 public:
  explicit StatsOverlay(const FrameStatistics& statistics) : statistics_(statistics) {}

  void toggle() { shown_ = !shown_; }
  bool shown() const { return shown_; }
  void contributeToFrame(render::RenderFrame& frame, glm::ivec2 screenSize) override;

 private:
  const FrameStatistics& statistics_;
  bool shown_ = false;
  std::string text_;
  std::chrono::steady_clock::time_point refreshed_{};
};

}  // namespace kv::app
