#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/services/GameServices.h"
#include "game/social/LeaderboardBrowser.h"

namespace game {

// The game's leaderboard screen ("UI/LeaderboardScreen"), what GameServices::showLeaderboards
// shows: the four boards, friends or everyone, a page of rows with the player's own picked out,
// paging from the top or around the player, and the friends panel. Not signed in, it says so.
class LeaderboardScreen : public kv::Behaviour {
  KV_BEHAVIOUR(LeaderboardScreen)
 public:
  static constexpr const char* kTemplate = "UI/LeaderboardScreen";
  static inline const kv::Name kScreenName{"LeaderboardScreen"};

  kv::Ref<kv::SceneObject> DistanceTab;
  kv::Ref<kv::SceneObject> ScoreTab;
  kv::Ref<kv::SceneObject> DistanceLifetimeTab;
  kv::Ref<kv::SceneObject> KillsLifetimeTab;
  kv::Ref<kv::SceneObject> FriendsTab;
  kv::Ref<kv::SceneObject> EveryoneTab;
  kv::Ref<kv::SceneObject> Rows;  // the rows are copies of rowTemplate under it
  kv::Ref<kv::SceneObject> ValueHeading;
  kv::Ref<kv::SceneObject> Status;
  kv::Ref<kv::SceneObject> PageText;
  kv::Ref<kv::SceneObject> PreviousButton;
  kv::Ref<kv::SceneObject> NextButton;
  kv::Ref<kv::SceneObject> FriendsButton;
  std::string rowTemplate = "UI/LeaderboardRow";
  int rowsPerPage = 8;
  float rowPitch = 50.0f;

  static void describe(kv::FieldList& fields);

  // Opens the screen, or loads the open one again (the player may have signed in meanwhile).
  static void Open();

  void ShowDistance();
  void ShowScore();
  void ShowDistanceLifetime();
  void ShowKillsLifetime();
  void ShowFriends();
  void ShowEveryone();
  void ShowTop();
  void ShowAroundMe();
  void NextPage();
  void PreviousPage();
  void OpenFriends();
  void Close();
  // The page shown, again.
  void Refresh();

 private:
  void awake() override;
  void buildRows();
  void show(std::size_t board, kv::ScoresCollection collection, kv::ScoresStart start);
  void shown(const LeaderboardBrowser::Page& page);
  void markTabs();

  std::shared_ptr<LeaderboardBrowser> browser_;
  std::vector<kv::Ref<kv::SceneObject>> rows_;
  std::size_t board_ = 0;  // index into the boards' table
};

}  // namespace game
