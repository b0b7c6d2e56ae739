/*
 * Owns an offscreen framebuffer with its colour texture and optional depth-stencil buffer, and
 * rebuilds them when the size asked for changes. ensure() has to succeed before bind() or the
 * texture is of use. All GL names go back through release(), which also serves the destructor and
 * the failure path.
 */
#include "engine/render/gl/GlRenderTarget.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/GlFunctions.h"

namespace kv::render {

GlRenderTarget::~GlRenderTarget() {
  release();
}

void GlRenderTarget::release() {
  if (framebuffer_) gl.DeleteFramebuffers(1, &framebuffer_);
  if (colour_) gl.DeleteTextures(1, &colour_);
  if (depth_) gl.DeleteRenderbuffers(1, &depth_);
  // Zeroed so that a second release() does nothing and ensure() sees that it must build again.
  framebuffer_ = colour_ = depth_ = 0;
  width_ = height_ = 0;
}

bool GlRenderTarget::ensure(int width, int height, bool withDepth) {
  if (framebuffer_ && width == width_ && height == height_) return true;
  // A new size means all new objects, so a texture name fetched earlier from colourTexture() is
  // stale after this.
  release();
  width_ = width;
  height_ = height;
  gl.GenTextures(1, &colour_);
  gl.BindTexture(GL_TEXTURE_2D, colour_);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter expects mipmaps; with only level 0 present the texture would
  // count as incomplete and read as black.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.GenFramebuffers(1, &framebuffer_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  if (withDepth) {
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               depth_);
  }
  const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::error("render target " + std::to_string(width) + "x" + std::to_string(height) +
               ": framebuffer incomplete (status " + std::to_string(status) + ")");
    // Dropping the half-built target also clears its size, so a later call with the same size
    // tries again instead of returning true early.
    release();
    return false;
  }
  return true;
}

void GlRenderTarget::bind() const {
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // The viewport is context state and not part of the framebuffer, so it is set along with every
  // bind.
  gl.Viewport(0, 0, width_, height_);
}

}  // namespace kv::render
