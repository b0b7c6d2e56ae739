#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/stage/StageRails.h"
#include "game/ui/AuthoredHeights.h"
#include "game/ui/RailClearance.h"

namespace game {

// Keeps a group of elements drawn over a run (a lesson's banner, its pictures) clear of the
// run's display and of one rail. The display keeps its own rows off the rails with its
// RailClearance components; this group lies on the play-field side of the row on `side`:
// below the upper row (score, coins, pause button) and the upper rail, or above the lower row
// (boost gauge and button) and the lower rail. Only the row's shown elements that share columns
// with the group count, a text by what its letters cover, so a banner right of the score's
// digits and left of the pause button stays up there.
//
// The group moves as one block and only towards the play field, by as little as clears it; it
// stays where the data put it when that is clear. The display moves with the screen's shape and
// a boost's zoom, and its hidden elements show now and then, so the group is placed again every
// frame: a handful of rectangles. Only
// the elements' anchoredPosition.y changes. Without the display or a stage the data's layout
// stands.
class DisplayClearance : public kv::Behaviour {
  KV_BEHAVIOUR(DisplayClearance)
 public:
  Rail side = Rail::Upper;
  std::vector<kv::Ref<kv::SceneObject>> elements;
  // The object whose RailClearance components lay out the display's rows.
  kv::Name display{"GameCanvas"};
  // Kept between the group and what it keeps clear of, in the units of the first element's
  // parent (a canvas's reference pixels).
  float margin = 12.0f;

  static void describe(kv::FieldList& fields);

  // How many pixels up a group spanning `group` moves so that it keeps clear of `limit`, the
  // screen row nearest the play field that it must not cross (negative: down).
  static float shiftFor(Rail side, ScreenSpan group, float limit, float margin);

  // Places the group now.
  void place();

 private:
  void start() override;
  void lateUpdate() override;

  // The group's extent on screen, its pictures' parts included, as the data lays it out.
  kv::Vec4 authoredArea(kv::Vec2 screen);
  // The row on screen the group must not cross; nothing to keep clear of: none.
  bool limitFor(const kv::Vec4& group, kv::Vec2 screen, float& limit);

  AuthoredHeights authored_;
  // Found once: the stage's rails and the display, looked up by name.
  kv::Ref<StageRails> rails_;
  kv::Ref<kv::SceneObject> hud_;
};

}  // namespace game
