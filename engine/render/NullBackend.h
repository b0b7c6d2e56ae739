#pragma once

#include <memory>

#include "engine/render/MeshBatcher.h"
#include "engine/render/RenderBackend.h"

namespace kv::render {

// Draws nothing, for unit tests and the fastest headless runs. It still culls and batches so
// its statistics (items seen, culled, batches) match what a real renderer would do.
class NullBackend final : public RenderBackend {
 public:
  explicit NullBackend(int width = 1280, int height = 720);

  glm::ivec2 drawableSize() const override { return size_; }
  void resize(int width, int height) override;
  void submit(const RenderFrame& frame) override;
  void present() override {}
  const RenderStats& stats() const override { return stats_; }
  bool capture(Image&) override { return false; }
  const Font* font() const override { return font_.get(); }

 private:
  glm::ivec2 size_;
  RenderStats stats_;
  MeshBatcher batcher_;
  std::unique_ptr<Font> font_;
};

}  // namespace kv::render
