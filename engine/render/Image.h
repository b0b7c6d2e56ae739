#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kv::render {

// RGBA8 pixels of a captured frame, rows from the bottom up like the frame's own pixel
// coordinates (and the interface's): pixel(0, 0) is the bottom-left corner.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const {
    return width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4;
  }
  const uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                 4];
  }
  // Writes a PNG (top row first, as viewers expect). False, with the path in the error log,
  // when the image is empty or the file cannot be written.
  bool writePng(const std::string& path) const;
  // The PNG file's bytes; empty for an empty image.
  std::vector<uint8_t> encodePng() const;
  // The picture of PNG bytes; false (and `out` left empty) when they are not a PNG it can read.
  static bool decodePng(std::span<const uint8_t> bytes, Image& out);

  // Halved, each pixel the mean of four, until it fits within maxWidth × maxHeight (at least one
  // pixel each way): a smaller picture that keeps its sharpness and its proportions.
  Image halvedToFit(int maxWidth, int maxHeight) const;
};

}  // namespace kv::render
