/*
 * Paints a window's first picture into an RGBA byte image on the CPU. paintSplash fills the
 * background, asks splashLogoSquare where the logo goes, then walks the pixels of that square,
 * sampling the logo and blending it in. Coordinates are y up throughout, so row 0 of the image is
 * its bottom row. Nothing is kept between calls: the caller passes in the logo, which
 * makeSplashLogo can generate.
 */
#include "engine/render/Splash.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Texture.h"
#include "engine/render/TextureGenerators.h"

namespace kv::render {
namespace {

// The texel at (x, y), clamped to the edge as the logo's texture is drawn.
glm::vec4 texel(const Texture& texture, int x, int y) {
  x = std::clamp(x, 0, texture.width() - 1);
  y = std::clamp(y, 0, texture.height() - 1);
  const uint8_t* p =
      &texture.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(texture.width()) +
                         static_cast<size_t>(x)) *
                        4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Bilinear filtering at (u, v), texel centres at half-texel offsets as a GPU samples.
glm::vec4 sample(const Texture& texture, float u, float v) {
  // The half-texel shift puts texel centres on whole numbers: with 128 texels, u = 0.5 / 128 gives
  // x = 0, which is texel 0 unmixed.
  const float x = u * static_cast<float>(texture.width()) - 0.5f;
  const float y = v * static_cast<float>(texture.height()) - 0.5f;
  // floor rather than a cast, which would turn -0.5 into 0 and make fx negative. At u = 0, x0 is
  // -1 and fx 0.5, and texel() clamps both neighbours to texel 0.
  const float x0 = std::floor(x);
  const float y0 = std::floor(y);
  const float fx = x - x0;
  const float fy = y - y0;
  const int ix = static_cast<int>(x0);
  const int iy = static_cast<int>(y0);
  const glm::vec4 bottom = glm::mix(texel(texture, ix, iy), texel(texture, ix + 1, iy), fx);
  const glm::vec4 top = glm::mix(texel(texture, ix, iy + 1), texel(texture, ix + 1, iy + 1), fx);
  return glm::mix(bottom, top, fy);
}

uint8_t toByte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SplashLogoSquare splashLogoSquare(const SplashScreen& splash, glm::ivec2 size) {
  // The smaller ratio keeps the whole layout visible: 2560 x 720 gives min(2, 1) = 1, and 1920 x
  // 1080 gives 1.5.
  const float unit =
      std::min(static_cast<float>(size.x) / 1280.0f, static_cast<float>(size.y) / 720.0f);
  return {glm::vec2(size) * 0.5f + splash.logoOffset * unit, 0.5f * splash.logoSize * unit};
}

std::shared_ptr<Texture> makeSplashLogo() {
  return textures::star(128);
}

Image paintSplash(const SplashScreen& splash, glm::ivec2 size, const Texture& logo) {
  Image image;
  image.width = std::max(size.x, 1);
  image.height = std::max(size.y, 1);
  image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  const glm::vec3 background(splash.background);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = toByte(background.r);
    image.rgba[i + 1] = toByte(background.g);
    image.rgba[i + 2] = toByte(background.b);
    image.rgba[i + 3] = 255;
  }
  if (splash.logoSize <= 0.0f) return image;
  const SplashLogoSquare square = splashLogoSquare(splash, size);
  const glm::vec2 low = square.centre - square.half;
  // Pixels whose centres fall inside the square, as a rasteriser fills it.
  const int x0 = std::max(static_cast<int>(std::ceil(low.x - 0.5f)), 0);
  const int y0 = std::max(static_cast<int>(std::ceil(low.y - 0.5f)), 0);
  // The end is exclusive. A centre on the low edge counts as inside and one on the high edge as
  // outside, so a span from 10.5 to 20.5 covers pixels 10 to 19. The clamps cut off whatever hangs
  // over the image.
  const int x1 =
      std::min(static_cast<int>(std::ceil(low.x + 2.0f * square.half - 0.5f)), image.width);
  const int y1 =
      std::min(static_cast<int>(std::ceil(low.y + 2.0f * square.half - 0.5f)), image.height);
  for (int y = y0; y < y1; ++y) {
    const float v = (static_cast<float>(y) + 0.5f - low.y) / (2.0f * square.half);
    for (int x = x0; x < x1; ++x) {
      const float u = (static_cast<float>(x) + 0.5f - low.x) / (2.0f * square.half);
      const glm::vec4 source = sample(logo, u, v) * splash.logoColour;
      uint8_t* out = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                  static_cast<size_t>(x)) *
                                 4];
      // The logo's alpha is not premultiplied, so it weights the mix here; the output's own alpha
      // stays 255 from the fill.
      const glm::vec3 mixed = glm::mix(background, glm::vec3(source), source.a);
      out[0] = toByte(mixed.r);
      out[1] = toByte(mixed.g);
      out[2] = toByte(mixed.b);
    }
  }
  return image;
}

}  // namespace kv::render
