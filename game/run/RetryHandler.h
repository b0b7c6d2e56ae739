#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class PlayerController;

// The end-of-run screen: continue the run once, start a new run, or go back home. It shows the
// missions (and settles those the run has met), a hint at one store tab to upgrade, and shares
// the run.
class RetryHandler : public kv::Behaviour {
  KV_BEHAVIOUR(RetryHandler)
 public:
  // A store tab the upgrade hint can point at: its picture and its tab name.
  struct ShopIconTab {
    kv::Name icon;  // a sprite
    std::string tabName;
  };

  kv::Ref<kv::SceneObject> advertResumeButton;
  kv::Ref<kv::SceneObject> noAdInfoButton;
  std::vector<ShopIconTab> shopTabIcons;
  // The tab the store screen opens on: the one the upgrade hint showed.
  static constexpr const char* kFirstTabName = "spaceships";
  static inline std::string activateTabName = kFirstTabName;

  static void describe(kv::FieldList& fields);
  static void resetStatics() { activateTabName = kFirstTabName; }

  // Fills the mission panels, settling missions the run has met; while a prize still blocks
  // one, it tries again every second.
  void UpdateMissions();
  // The "Continue" button: the ship is marked as resumed and the run goes on.
  void ResumePlay();
  // Back to the home screen.
  void RestartGame();
  // A new run: the current scene again.
  void Reload();
  void CheckLastWatchedAdvert();

 private:
  void awake() override;
  void start() override;
  // The share button (greyed in the data) shares the run through the ship that flew it.
  void enableShareButton(PlayerController* ship);

  bool repeatingMissions_ = false;
};

}  // namespace game

template <>
struct kv::FieldCodec<game::RetryHandler::ShopIconTab> {
  static constexpr const char* kTypeName = "shop icon tab";
  static void read(game::RetryHandler::ShopIconTab& value, const nlohmann::json& json,
                   LoadContext& context);
};
