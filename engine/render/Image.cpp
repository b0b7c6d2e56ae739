/*
 * Moves captured frames between memory and PNG, and shrinks them. Pixels sit bottom row first in
 * memory while a PNG starts at the top, so both encoding and decoding turn the rows over. Writing
 * to disk first encodes the whole file in memory, then pushes the bytes out through a plain
 * descriptor, so an encoding failure leaves the disk untouched.
 */
#include "engine/render/Image.h"

#include <fcntl.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace kv::render {
namespace {

// stb calls this with successive pieces of the file, so it has to append; `context` is the vector
// that encodePng passed in.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// The halves of a side: at least one pixel.
int half(int side) {
  return std::max(1, side / 2);
}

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
    // A signal that interrupts the call before any byte is taken is no failure, so the same piece
    // is tried again.
    if (put < 0 && errno == EINTR) continue;
    // Zero counts as failure too, since otherwise the loop could spin forever; it sets no errno,
    // hence its own message.
    if (put <= 0) {
      problem = put < 0 ? std::strerror(errno) : "the file takes no more bytes";
      ::close(descriptor);
      return false;
    }
    // A write may take only part of what it was offered; the next round goes on from here.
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
  // Checked apart from encoding, because encodePng returns no bytes both for an empty image and
  // for a failed encode.
  if (empty()) {
    log::error("screenshot '" + path + "': there is no frame to write");
    return false;
  }
  const std::vector<uint8_t> png = encodePng();
  if (png.empty()) {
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

std::vector<uint8_t> Image::encodePng() const {
  std::vector<uint8_t> bytes;
  if (empty()) return bytes;
  const int stride = width * 4;
  // A negative stride from the last row writes the bottom-up rows top row first, without a
  // flipped copy and without touching stb's process-wide flip flag.
  const uint8_t* lastRow =
      rgba.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
  if (!stbi_write_png_to_func(&appendBytes, &bytes, width, height, 4, lastRow, -stride)) {
    // Pieces may have arrived before the failure; dropping them keeps "no bytes" as the one sign
    // of failure.
    bytes.clear();
  }
  return bytes;
}

bool Image::decodePng(std::span<const uint8_t> bytes, Image& out) {
  // `bytes` must not point into `out.rgba`, which is emptied before anything is read.
  out = {};
  int width = 0;
  int height = 0;
  int channels = 0;
  // Only PNGs: the bytes come from outside (a share), and nothing else is expected there.
  constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length is tested first so that memcmp stays inside the data; the upper limit is there
  // because stb takes the length as an int.
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
      bytes.size() > static_cast<size_t>(INT32_MAX)) {
    return false;
  }
  // The final 4 makes stb deliver RGBA whatever the file holds; `channels` only receives the
  // file's own count.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                          &height, &channels, 4);
  if (!pixels) return false;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const size_t stride = static_cast<size_t>(width) * 4;
  // A PNG's first row is the top one.
  for (int row = 0; row < height; ++row) {
    std::memcpy(out.rgba.data() + static_cast<size_t>(height - 1 - row) * stride,
                pixels + static_cast<size_t>(row) * stride, stride);
  }
  stbi_image_free(pixels);
  return true;
}

// Works on a copy, returned as it is when it already fits. Both sides are halved each round even
// if only one is too long: 1920 × 1080 into 500 × 500 goes through 960 × 540 to 480 × 270. Limits
// below 1 count as 1, because no side shrinks past one pixel and the loop would not end.
Image Image::halvedToFit(int maxWidth, int maxHeight) const {
  Image image = *this;
  while (!image.empty() &&
         (image.width > std::max(1, maxWidth) || image.height > std::max(1, maxHeight))) {
    Image smaller;
    smaller.width = half(image.width);
    smaller.height = half(image.height);
    smaller.rgba.resize(static_cast<size_t>(smaller.width) * smaller.height * 4);
    for (int y = 0; y < smaller.height; ++y) {
      for (int x = 0; x < smaller.width; ++x) {
        const int x0 = std::min(2 * x, image.width - 1);
        // The clamp matters for a side of one pixel, where 2 * 0 + 1 would lie outside; that pixel
        // is then counted twice.
        const int x1 = std::min(2 * x + 1, image.width - 1);
        const int y0 = std::min(2 * y, image.height - 1);
        const int y1 = std::min(2 * y + 1, image.height - 1);
        uint8_t* out = &smaller.rgba[(static_cast<size_t>(y) * smaller.width + x) * 4];
        for (int c = 0; c < 4; ++c) {
          const int sum = image.pixel(x0, y0)[c] + image.pixel(x1, y0)[c] + image.pixel(x0, y1)[c] +
                          image.pixel(x1, y1)[c];
          // Adding 2 rounds to nearest instead of down: a sum of 42 gives 11, and the largest,
          // 1020, still gives 255.
          out[c] = static_cast<uint8_t>((sum + 2) / 4);
        }
      }
    }
    image = std::move(smaller);
  }
  return image;
}

}  // namespace kv::render
