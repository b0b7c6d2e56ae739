#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::render {

struct Image;

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Linear, Nearest };
// Rgba: four bytes a texel. Coverage: one byte a texel, sampled as white with that alpha; a
// font atlas needs no more, at a quarter of the memory on both sides of the driver.
enum class TextureFormat { Rgba, Coverage };

// Pixels in rows from the bottom up (the first row is v = 0). Like meshes, a texture has a
// process-unique id and a revision so that backends cache and refresh GPU copies on their own.
class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, std::string name = {}, TextureWrap wrap = TextureWrap::Repeat,
          TextureFilter filter = TextureFilter::Linear, TextureFormat format = TextureFormat::Rgba);
  // The pixels of a picture (a captured frame, a decoded PNG), drawn clamped and smooth.
  Texture(const Image& image, std::string name);

  const std::string& name() const { return name_; }
  uint64_t id() const { return id_; }
  uint64_t revision() const { return revision_; }
  int width() const { return width_; }
  int height() const { return height_; }
  TextureWrap wrap() const { return wrap_; }
  TextureFilter filter() const { return filter_; }
  TextureFormat format() const { return format_; }
  int bytesPerTexel() const { return format_ == TextureFormat::Rgba ? 4 : 1; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // Editing: write pixels, then call markChanged() once so the next frame uploads them.
  uint8_t* pixel(int x, int y) {
    return &pixels_[(static_cast<size_t>(y) * width_ + x) * static_cast<size_t>(bytesPerTexel())];
  }
  // A coverage texture keeps `a` alone.
  void setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  void markChanged() { ++revision_; }

 private:
  std::string name_;
  uint64_t id_ = nextId();
  uint64_t revision_ = 1;
  int width_ = 0;
  int height_ = 0;
  TextureWrap wrap_ = TextureWrap::Repeat;
  TextureFilter filter_ = TextureFilter::Linear;
  TextureFormat format_ = TextureFormat::Rgba;
  std::vector<uint8_t> pixels_;

  static uint64_t nextId();
};

}  // namespace kv::render
