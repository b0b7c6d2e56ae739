#pragma once

#include <glm/vec2.hpp>

#include "engine/render/RenderFrame.h"

namespace kv {

// Another system's part of each frame, such as the interface. Register one with
// RenderSystem::addContributor; every frame, after the world's renderers have filled the frame
// and before it is submitted, each contributor (in the order they were added) appends its
// items, e.g. interface rectangles and texts with RenderFrame::addUiRect / addUiText in
// drawable pixels (origin bottom-left, `screenSize` wide and high). Items must reference
// textures that live at least until the next frame. Nothing is contributed on frames without
// drawing; the contributor removes itself before it goes away.
class FrameContributor {
 public:
  virtual ~FrameContributor() = default;
  virtual void contributeToFrame(render::RenderFrame& frame, glm::ivec2 screenSize) = 0;
};

}  // namespace kv
