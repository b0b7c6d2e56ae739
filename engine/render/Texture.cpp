/*
 * Builds the pixel store of a texture and writes single texels into it. Sizes below 1 become 1, so
 * there is at least one texel, and new pixels start at 255, opaque white.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/render/Image.h"

namespace kv::render {

// The pixel count reads width_, height_ and format_, so those members must stay declared before
// pixels_.
Texture::Texture(int width, int height, std::string name, TextureWrap wrap, TextureFilter filter,
                 TextureFormat format)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      wrap_(wrap),
      filter_(filter),
      format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                  static_cast<size_t>(bytesPerTexel()),
              255) {}

Texture::Texture(const Image& image, std::string name)
    : Texture(image.width, image.height, std::move(name), TextureWrap::Clamp,
              TextureFilter::Linear) {
  if (!image.empty()) pixels_ = image.rgba;
}

// Atomic, so textures made on several threads still get distinct ids; the first is 1.
uint64_t Texture::nextId() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

void Texture::setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = pixel(x, y);
  if (format_ == TextureFormat::Coverage) {
    p[0] = a;
    return;
  }
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

}  // namespace kv::render
