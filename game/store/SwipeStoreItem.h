#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace kv {
class SwipeSelector;
}

namespace game {

// The store screen's carousel and details area, on "EventSystem" of the "Equip" scene. A tab
// puts turning copies of its goods templates in a row; the swipe selector picks one, which
// slides to minXPos, and the details area shows its name, description and what the cost
// button would do: "Free", its price, "Select" (owned) or "Selected" (equipped).
class SwipeStoreItem : public kv::Behaviour {
  KV_BEHAVIOUR(SwipeStoreItem)
 public:
  static constexpr float kDetailsRefreshSeconds = 0.2f;
  static constexpr float kItemSpacing = 5.0f;
  // Seconds per turn of a copy on show.
  static constexpr float kTurnSeconds = 10.0f;
  static constexpr float kShotExhibitScale = 2.6f;
  static constexpr float kMissileExhibitScale = 1.5f;

  kv::Ref<kv::SwipeSelector> swipeCtrl;
  std::vector<kv::Ref<kv::SceneObject>> obj;
  float minXPos = 0.0f;
  float maxXPos = 115.0f;
  float xDist = 0.0f;
  int startItem = 0;
  float swipeSmoothFactor = 1.0f;
  kv::Ref<kv::SceneObject> CurrentItem;

  static void describe(kv::FieldList& fields);

  // Builds the carousel of a tab: "spaceships", "engines", "primaryweapons" or
  // "secondaryweapons"; any other name shows the spaceships.
  void TabScreen(std::string_view type);
  // Refreshes the coin balance and the details of the copy on show.
  void UpdateItemDetails();
  // The neighbours of the copy on show, for the arrow buttons beside the carousel.
  void ShowPreviousItem();
  void ShowNextItem();

 private:
  void awake() override;
  void start() override;
  void lateUpdate() override;
  void SetupSwipeCtrl();
  void showBalance();
  void findDetailObjects();

  // The details area, looked up once: the coin icon is hidden and shown, and a hidden object is
  // not found by name.
  kv::Ref<kv::SceneObject> balance_;
  kv::Ref<kv::SceneObject> title_;
  kv::Ref<kv::SceneObject> desc_;
  kv::Ref<kv::SceneObject> cost_;
  kv::Ref<kv::SceneObject> costCoin_;
};

}  // namespace game
