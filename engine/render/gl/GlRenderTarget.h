#pragma once

namespace kv::render {

// A framebuffer with an RGB8 colour texture and, optionally, a depth buffer. The frame is
// drawn into one of these rather than the window, so windowed and offscreen runs render the
// same way, glow passes can read it, and a screenshot reads exactly what was drawn. It keeps no
// alpha: the screen is opaque, so what textured and blended passes leave in alpha must neither
// show through a composited window nor turn a screenshot's pixels transparent.
class GlRenderTarget {
 public:
  GlRenderTarget() = default;
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;
  ~GlRenderTarget();

  // (Re)allocates when the size changes; false if the driver rejects the framebuffer.
  bool ensure(int width, int height, bool withDepth);
  void bind() const;

  unsigned framebuffer() const { return framebuffer_; }
  unsigned colourTexture() const { return colour_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void release();
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  unsigned depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace kv::render
