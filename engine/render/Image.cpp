#include "engine/render/Image.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace kv::render {
namespace {

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string& problem) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    problem = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      problem = put < 0 ? std::strerror(errno) : "the file takes no more bytes";
      ::close(descriptor);
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  if (::close(descriptor) != 0) {
    problem = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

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
  std::vector<uint8_t> png;
  const auto collect = [](void* into, void* data, int size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    static_cast<std::vector<uint8_t>*>(into)->insert(
        static_cast<std::vector<uint8_t>*>(into)->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(collect, &png, width, height, 4, lastRow, -stride)) {
    log::error("screenshot '" + path + "': cannot encode the image");
    return false;
  }
  // Every write and the close are checked: a full disk or a device that takes nothing (like
  // /dev/full) only shows itself there.
  std::string problem;
  if (!writeWholeFile(path, png, problem)) {
    log::error("screenshot '" + path + "': cannot write the file: " + problem);
    return false;
  }
  return true;
}

}  // namespace kv::render
