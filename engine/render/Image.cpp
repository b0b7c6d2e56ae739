#include "engine/render/Image.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace kv::render {

bool Image::writePng(const std::string& path) const {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    log::error("screenshot '" + path + "': there is no frame to write");
    return false;
  }
  const int stride = width * 4;
  // A negative stride from the last row writes the bottom-up rows top row first, without a
  // flipped copy and without touching stb's process-wide flip flag.
  const uint8_t* lastRow =
      rgba.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
  if (!stbi_write_png(path.c_str(), width, height, 4, lastRow, -stride)) {
    log::error("screenshot '" + path + "': cannot write the file");
    return false;
  }
  return true;
}

}  // namespace kv::render
