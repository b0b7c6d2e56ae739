#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "engine/render/Texture.h"

// Textures the game's art is made from, generated in code.
namespace kv::render::textures {

// Opaque white: what untextured materials sample, so one shader serves both.
std::shared_ptr<Texture> white();
// Ground: `cells` x `cells` squares of `fill` with `line`-coloured borders of `lineWidth`
// pixels; repeats seamlessly.
std::shared_ptr<Texture> grid(int size, int cells, int lineWidth, const glm::vec4& fill,
                              const glm::vec4& line);
// White disc whose alpha falls smoothly to 0 at the rim: particles, glows, engine flames.
std::shared_ptr<Texture> softDot(int size);
// Four-pointed white sparkle with a bright core, alpha falling off along its rays.
std::shared_ptr<Texture> star(int size);
// Night sky: `stars` points of light of varying brightness and size on opaque black, placed
// the same way every time; repeats seamlessly.
std::shared_ptr<Texture> starField(int size, int stars);
// Announcement banner: a deep blue panel with glowing cyan rims top and bottom, its ends fading
// out; coloured in itself, so a white tint shows it as it is.
std::shared_ptr<Texture> banner(int width, int height);
// White square with corners rounded by `radius` pixels and smooth edges, for nine-slicing.
// `shade` darkens it towards the bottom (0: flat; 0.3: the bottom row at 70 %), which gives
// buttons a lit top edge and a shaded lower one.
std::shared_ptr<Texture> roundedRect(int size, float radius, float shade);
// The rim of roundedRect, `thickness` pixels wide: focus rings and outlines.
std::shared_ptr<Texture> roundedRing(int size, float radius, float thickness);
// White frame whose alpha is 1 at the border and falls smoothly to 0 a `reach` fraction of the
// way in, clear in the middle: a full-screen image of it lights the screen's edges.
std::shared_ptr<Texture> edgeGlow(int size, float reach);
// White disc with a smooth, one-pixel edge (knobs, dots).
std::shared_ptr<Texture> disc(int size);
// Gesture pictures for showing how to play, white with a dark outline: a hand pointing up
// with its fingertip at the top centre, a mouse, and the mouse's left button alone (to tint).
std::shared_ptr<Texture> hand(int size);
std::shared_ptr<Texture> mouse(int size);
std::shared_ptr<Texture> mouseButton(int size);
// Two-colour checkerboard of `cells` x `cells` squares (test patterns, panels).
std::shared_ptr<Texture> checker(int size, int cells, const glm::vec4& a, const glm::vec4& b);

}  // namespace kv::render::textures
