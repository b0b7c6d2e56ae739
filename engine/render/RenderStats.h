#pragma once

#include <cstdint>

namespace kv::render {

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
  uint32_t glowPasses = 0;  // cameras whose glow ran
};

}  // namespace kv::render
