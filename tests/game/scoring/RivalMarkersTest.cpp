/*
 * Flies a run by setting the static distance and stepping one frame at a time, then reads what
 * ScoreRewards has put on show: the label of the rival ahead, the sliding banner and the markers,
 * found by their tag. Rivals come from the static tables of LoadScores, filled before the run
 * starts, and the player's own best from the secure settings. The cases cover the announcement
 * itself, the player's own best and own entry, and the modes in which nothing may appear.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/SecureSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/StoredKeys.h"
#include "game/guide/DemoMode.h"
#include "game/guide/GuideScreen.h"
#include "game/run/PlayerController.h"
#include "game/scoring/ScoreRewards.h"
#include "game/social/LoadScores.h"
#include "tests/game/store/GameFixture.h"

namespace game {
namespace {

// The rivals' display of a run: the banner and label as the game scene has them, the real
// marker template, and a rival table set by each test.
class RivalMarkersTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    kv::registerEngineComponents();
    startEngine(KAVOREL_SOURCE_ASSETS);
  }

  // `best` is the stored best distance the run is measured against.
  void startRun(float best) {
    // Stored before ScoreRewards is added and the first frame runs, so the component finds it
    // whenever it reads it.
    kv::SecureSettings::setFloat(keys::DistanceHighScore, best);
    kv::World& w = world();
    kv::SceneObject* banner = w.createObject("LeaderboardUpcomingAnim");
    banner->addComponent<kv::Image>();
    kv::SceneObject* bannerText = w.createObject("LeaderboardUpcomingAnimText");
    bannerText->transform().setParent(&banner->transform());
    bannerText->addComponent<kv::Text>();
    kv::SceneObject* label = w.createObject("LeaderboardUpcoming");
    kv::SceneObject* labelText = w.createObject("LeaderboardUpcomingText");
    labelText->transform().setParent(&label->transform());
    labelText->addComponent<kv::Text>();
    // Added last, when the objects it shows and hides by name already exist. The frame at 0 miles
    // that follows gives it the chance to hide them.
    w.createObject("Rivals")->addComponent<ScoreRewards>();
    flyTo(0.0f);
  }
  // Sets the distance outright, so the miles between two calls are skipped as they would be
  // between two frames of a very fast ship. The frame lets ScoreRewards notice the new value.
  void flyTo(float miles) {
    PlayerController::totalDistanceTravelled = miles;
    runFrames(1);
  }
  // The tests take a null result to mean that the object is hidden.
  kv::SceneObject* object(const char* name) { return world().find(name); }
  std::string text(const char* name) {
    kv::SceneObject* holder = object(name);
    return holder ? holder->getComponent<kv::Text>()->text() : std::string("(hidden)");
  }
  int markers() {
    std::vector<kv::SceneObject*> found;
    world().findAllWithTag(kv::Name("ScoreMarker"), found);
    return static_cast<int>(found.size());
  }
  // Reads a text from the last marker found, or gives an empty string when there is none, so a
  // comparison fails instead of crashing.
  std::string markerText(const char* child) {
    std::vector<kv::SceneObject*> found;
    world().findAllWithTag(kv::Name("ScoreMarker"), found);
    if (found.empty()) return {};
    return found.back()->transform().find(child)->object().getComponent<kv::TextMesh>()->text();
  }
};

TEST_F(RivalMarkersTest, NamesTheRivalAMileAheadThenAnnouncesAndMarksThem) {
  // The display table is keyed by the whole mile and the rank table by the player's id; together
  // they make the text "3. Ann".
  LoadScores::_friendsDisplay[7] = {"ann", "Ann"};
  LoadScores::_friendsRank["ann"] = 3;
  startRun(0.0f);
  EXPECT_EQ(object("LeaderboardUpcoming"), nullptr) << "hidden at the start";

  // The rival at 7 is less than a mile ahead here, so the label names them while the banner is
  // still put away.
  flyTo(6.2f);
  EXPECT_EQ(text("LeaderboardUpcomingText"), "3. Ann");
  EXPECT_EQ(object("LeaderboardUpcomingAnim"), nullptr);

  flyTo(7.01f);
  EXPECT_EQ(object("LeaderboardUpcoming"), nullptr) << "nobody a mile ahead";
  EXPECT_EQ(text("LeaderboardUpcomingAnimText"), "3. Ann");
  ASSERT_EQ(markers(), 1);
  EXPECT_EQ(markerText("DistanceText"), "7 miles");
  EXPECT_EQ(markerText("ProfileName"), "Ann");

  flyTo(7.5f);
  EXPECT_EQ(markers(), 1) << "each rival is announced once";

  // The banner slides for 4 s, waits 2, fades for 2, then hides back at its start.
  runFrames(9 * 90);
  // The run above lasts nine seconds at 90 frames a second, one more than the banner's 4 + 2 + 2.
  EXPECT_EQ(object("LeaderboardUpcomingAnim"), nullptr);
}

TEST_F(RivalMarkersTest, TheOwnBestIsComparedByTenths) {
  struct Case {
    float best;
    std::vector<float> flight;  // the run's distances, frame by frame
    int announcements;
  };
  const Case cases[] = {
      {3.46f, {3.40f, 3.44f, 3.52f}, 1},  // the best shows as "3.5": fires at 3.52, not 3.44
      {3.46f, {3.40f, 3.56f, 3.70f}, 0},  // skipped past that tenth between two frames
      {3.46f, {3.48f, 3.49f, 3.52f}, 1},  // once a run, though three frames show "3.5"
  };
  for (const Case& c : cases) {
    // Clears the game's statics, so that an announcement made in one case does not count against
    // the next.
    GameState::resetAll();
    startEngine(KAVOREL_SOURCE_ASSETS);
    startRun(c.best);
    for (float miles : c.flight) flyTo(miles);
    // No rivals are set in this test, so a marker can come only from the player's own best.
    EXPECT_EQ(markers(), c.announcements) << "best " << c.best << ", first " << c.flight[0];
    if (c.announcements) {
      EXPECT_EQ(markerText("ProfileName"), "YOUR BEST");
    }
  }
}

// Signed in as "me".
class SignedInServices final : public kv::GameServices {
 public:
  // The id "me" is the one the test below puts in the rival table, which is how that entry is
  // known as the player's own.
  kv::LocalPlayer me{true, "me", "Me", "CODE", {}, {}};
  bool isSignedIn() const override { return true; }
  const kv::LocalPlayer& localPlayer() const override { return me; }
  void reportScore(const kv::ScoreReport&, ReportDone done) override {
    if (done) done(false);
  }
};

TEST_F(RivalMarkersTest, ThePlayersOwnEntryIsAnnouncedButNotMarked) {
  SignedInServices services;
  kv::GameServices::setCurrent(&services);
  // No rank is set for this id, so the banner shows the bare name without a number in front.
  LoadScores::_friendsDisplay[2] = {"me", "Me"};
  startRun(0.0f);
  flyTo(2.1f);
  EXPECT_EQ(text("LeaderboardUpcomingAnimText"), "Me");
  EXPECT_EQ(markers(), 0);
  // The client is a local of this test and must not stay current once it goes out of scope.
  kv::GameServices::setCurrent(nullptr);
}

TEST_F(RivalMarkersTest, NothingIsShownDuringTheGuideOrTheDemonstration) {
  // Pointers to the two static flags let one body check both modes.
  for (bool* mode : {&GuideScreen::GuideMode, &DemoMode::DemoModeOn}) {
    GameState::resetAll();
    startEngine(KAVOREL_SOURCE_ASSETS);
    LoadScores::_friendsDisplay[2] = {"ann", "Ann"};
    startRun(1.5f);
    *mode = true;
    // This flight would set off both announcements in a normal run: 1.5 is the stored best and 2.2
    // is past the rival at 2.
    for (float miles : {1.2f, 1.5f, 2.2f}) flyTo(miles);
    EXPECT_EQ(markers(), 0);
    EXPECT_EQ(object("LeaderboardUpcoming"), nullptr);
    EXPECT_EQ(object("LeaderboardUpcomingAnim"), nullptr);
  }
}

}  // namespace
}  // namespace game
