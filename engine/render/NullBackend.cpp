/*
 * Puts each frame through batching once per camera and keeps only the resulting counts.
 */
#include "engine/render/NullBackend.h"

#include <algorithm>

#include "engine/render/ViewMath.h"

namespace kv::render {

NullBackend::NullBackend(int width, int height) : font_(Font::load()) {
  resize(width, height);
}

void NullBackend::resize(int width, int height) {
  // At least 1 by 1, so the aspect ratio in submit() is never taken from a zero size.
  size_ = {std::max(width, 1), std::max(height, 1)};
}

void NullBackend::submit(const RenderFrame& frame) {
  stats_ = {};
  batcher_.prepare(frame);
  for (const CameraView& camera : frame.cameras) {
    const float aspect = view::viewportAspect(camera, size_.x, size_.y);
    // Every camera adds to the same stats, which were reset above, so they cover one whole frame.
    batcher_.build(frame, camera, Frustum::ofCamera(camera, aspect), stats_);
    stats_.meshBatches += static_cast<uint32_t>(batcher_.opaque().size() + batcher_.alpha().size() +
                                                batcher_.additive().size());
    ++stats_.cameras;
  }
  stats_.uiItems = static_cast<uint32_t>(frame.ui.size());
}

}  // namespace kv::render
