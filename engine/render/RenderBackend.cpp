/*
 * Saves the pixels that capture() supplies as a PNG, or logs an error when it supplies none.
 */
#include "engine/render/RenderBackend.h"

#include "engine/core/Log.h"

namespace kv::render {

bool RenderBackend::screenshot(const std::string& pngPath) {
  Image image;
  if (!capture(image)) {
    log::error("screenshot '" + pngPath + "': this renderer keeps no pixels");
    return false;
  }
  return image.writePng(pngPath);
}

}  // namespace kv::render
