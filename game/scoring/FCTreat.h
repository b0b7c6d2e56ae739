#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

// The reveal of a prize, on every prize template (a treasure chest tagged "Prize"): the
// end-of-run screen steps aside, the chest is set before the camera and opens, and 3 s later
// the announcement panel (PrizeCanvas) shows what was won, which is credited at that moment.
// Closing the panel takes the chest away; when it goes, the end-of-run screen comes back with
// the coin balance brought up to date.
class FCTreat : public kv::Behaviour {
  KV_BEHAVIOUR(FCTreat)
 public:
  // The good won (a catalogue item id); empty for coins.
  std::string StoreItem;
  // The coins won; 0 for a good.
  int CoinReward = 0;
  // The announcement panel: a PrizeCanvas with a text "PrizeDetail" and a close button.
  kv::TemplateRef PrizePanel;
  // The end-of-run screen, found by name at start.
  kv::Ref<kv::SceneObject> RetryUI;

  static void describe(kv::FieldList& fields);

  // Credits a prize's reward and clears the record of a prize waiting for it, as one whole;
  // returns what the panel says about it.
  static std::string settleReward(std::string_view storeItem, int coinReward);

  void OpenChest();
  void ShowPanel();

 private:
  void start() override;
  void onDestroy() override;

  // The run's head-up display, put away while the chest is on show (its buttons would cut
  // into the panel) and brought back with the screen.
  kv::Ref<kv::SceneObject> hud_;
};

}  // namespace game
