#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/render/Image.h"

namespace kv::render {

class Texture;

// The first picture a window shows, while shaders compile and the game loads: a logo on the
// background colour. The logo is a generated star (the launch scene's splash logo) `logoSize`
// reference pixels across (the interface's 1280 x 720, fitted to the window), its centre
// `logoOffset` from the window's centre. No logo when logoSize is 0.
struct SplashScreen {
  glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 logoColour{1.0f};
  float logoSize = 0.0f;
  glm::vec2 logoOffset{0.0f};
};

// The square the logo covers in a window of `size` pixels, in the frame's own pixel
// coordinates (y up): fitted like an interface laid out at 1280 x 720 that shows all of itself.
struct SplashLogoSquare {
  glm::vec2 centre{0.0f};
  float half = 0.0f;
};
SplashLogoSquare splashLogoSquare(const SplashScreen& splash, glm::ivec2 size);

// The logo's picture, made anew by each caller.
std::shared_ptr<Texture> makeSplashLogo();

// The splash as the renderer draws it (the logo filtered linearly and blended over the
// background), painted on the CPU for a window that has no OpenGL yet.
Image paintSplash(const SplashScreen& splash, glm::ivec2 size, const Texture& logo);

}  // namespace kv::render
