#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::render {

// RGBA8 pixels of a captured frame, rows from the bottom up like the frame's own pixel
// coordinates (and the interface's): pixel(0, 0) is the bottom-left corner.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  const uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                 4];
  }
  // Writes a PNG (top row first, as viewers expect). False, with the path in the error log,
  // when the image is empty or the file cannot be written.
  bool writePng(const std::string& path) const;
};

}  // namespace kv::render
