#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kv::render {

// The passes a frame is drawn in, in drawing order, as the GPU timings name them.
enum class RenderPass : uint8_t {
  Opaque,     // the cameras' clears, then opaque meshes
  Alpha,      // alpha-blended meshes, back to front
  Particles,  // particles, sprites, lines and 3D text
  Additive,   // additively blended meshes
  Glow,       // the glow's bright pass and blur (and its blend, where it is not composited)
  Composite,  // the scene put on the screen, scaled up, glow added; none when drawn directly
  Interface,  // the interface over every camera, at full size
};
inline constexpr std::size_t kRenderPassCount = 7;

inline constexpr std::array<std::string_view, kRenderPassCount> kRenderPassNames = {
    "opaque", "alpha", "particles", "additive", "glow", "composite", "interface"};

// What the last submitted frame cost, for the benchmark and the headless summary.
struct RenderStats {
  uint32_t drawCalls = 0;  // every draw command issued, post-effect passes included
  uint32_t cameras = 0;
  uint32_t meshItems = 0;    // draw items seen by some camera after culling
  uint32_t culledItems = 0;  // draw items a camera could see by layer but not by frustum
  uint32_t instances = 0;    // mesh instances drawn (items x submeshes)
  uint32_t meshBatches = 0;  // instanced draws of meshes
  uint32_t triangles = 0;
  uint32_t particles = 0;
  uint32_t glyphs = 0;
  uint32_t uiItems = 0;
  uint32_t glowPasses = 0;   // cameras whose glow ran
  float renderScale = 1.0f;  // of the 3D scene against the window
  // GPU milliseconds of each pass of the newest frame whose timings have come back (timings
  // arrive a few frames late, so that nothing waits for them). gpuTimed is false while none
  // has, and always on a backend or driver that cannot time passes.
  std::array<float, kRenderPassCount> gpuMs{};
  bool gpuTimed = false;
};

}  // namespace kv::render
