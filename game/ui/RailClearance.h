#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/stage/StageRails.h"
#include "game/ui/AuthoredHeights.h"

namespace game {

// One of the two rails along the stage's long edges: the one higher on the screen or the one
// lower on it.
enum class Rail { Upper, Lower };

// Keeps a group of interface elements off one of the stage's rails wherever they land on
// screen. A 16:9 screen puts the rails at its top and bottom edges; a 4:3 or portrait one
// leaves a band of sky outside each. The group moves as one block: into the band outside its
// rail when the band holds it with `margin` on both sides, else into the play field, clear of
// the rail's inner edge; it stays where the data put it when that is clear already. Only the
// elements' anchoredPosition.y changes.
//
// The placement follows the screen's size and the main camera's zoom (a boost zooms out), not
// the camera's shake, and costs a comparison a frame otherwise. Without a "Stage" and its
// StageRails the data's layout stands.
class RailClearance : public kv::Behaviour {
  KV_BEHAVIOUR(RailClearance)
 public:
  Rail rail = Rail::Upper;
  std::vector<kv::Ref<kv::SceneObject>> elements;
  // Kept between the group and its rail, and around the group for a band to hold it, in the
  // units of the first element's parent (a canvas's reference pixels).
  float margin = 12.0f;

  static void describe(kv::FieldList& fields);

  // How many pixels up a group spanning `group` moves to keep clear of `rail` on a screen
  // `screenHeight` pixels tall (negative: down).
  static float shiftFor(Rail side, ScreenSpan group, ScreenSpan rail, float screenHeight,
                        float margin);

  // Places the group now.
  void place();

 private:
  void start() override;
  void lateUpdate() override;

  const StageRails* rails();

  kv::Ref<StageRails> rails_;
  AuthoredHeights authored_;
  // What the last placement was made for.
  kv::Vec2 placedScreen_{0.0f};
  float placedZoom_ = 0.0f;
};

}  // namespace game

template <>
struct kv::EnumNames<game::Rail> {
  static constexpr std::array<std::string_view, 2> names{"Upper", "Lower"};
};
