#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace kv {
class Camera;
}

namespace game {

// Pixel rows of the screen from `low` up to `high` (origin at the bottom).
struct ScreenSpan {
  float low = 0.0f;
  float high = 0.0f;
};

// On the "Stage": which parts of its mesh are the rails along its two long edges (those drawn
// with `materials`), so that the interface can keep off them wherever the camera puts them.
class StageRails : public kv::Component {
  KV_COMPONENT(StageRails)
 public:
  std::vector<int> materials;

  static void describe(kv::FieldList& fields);

  // The rows each rail covers as `camera` sees it, the upper one first: the span of its
  // corners, hidden ones included, so never less than shows. Nothing (two empty spans, low
  // above high) without a mesh or rail parts.
  std::array<ScreenSpan, 2> onScreen(const kv::Camera& camera) const;
};

}  // namespace game
