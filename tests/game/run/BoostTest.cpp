/*
 * Presses and releases the boost button in a running game and checks what the boost changes and
 * what it puts back. The fixture starts a run and adds the button, gauges, director and display
 * that the boost works with. A press goes to UserInterface, which puts a SpeedBoost component on
 * the ship during a following frame, and the end of the boost takes that component away again. The
 * fuel is the static PlayerController::boostTank, shared by game and tests, so a test sets it
 * before it presses or runs frames. Effects are read only after frames have run.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/run/CameraShake.h"
#include "game/run/LevelIntroduce.h"
#include "game/run/SpeedBoost.h"
#include "game/scoring/UserInterface.h"
#include "tests/game/ShooterFixture.h"

namespace game::test {
namespace {

// A run with its head-up display: the boost button and the two gauge images, and the director
// whose rhythm a boost quickens.
class BoostFixture : public ShooterFixture {
 protected:
  // The named objects are in place before the display is added, and one frame runs so that the new
  // components have had a turn before a test presses anything.
  void SetUp() override {
    ShooterFixture::SetUp();
    startRun();
    world().createObject("BoostButton")->addComponent<kv::Button>();
    world().createObject("BoostFull")->addComponent<kv::Image>();
    world().createObject("BoostFullPulse")->addComponent<kv::Image>();
    director = world().createObject(names::MasterEnemyCreator)->addComponent<MasterEnemyCreator>();
    display = world().find(names::EventSystem)->addComponent<UserInterface>();
    frames(1);
  }

  // Null while no boost runs; the tests take the presence of this component as the sign of a
  // boost.
  SpeedBoost* boost() { return ship().getComponent<SpeedBoost>(); }
  float gauge(const char* name) {
    return world().find(name)->getComponent<kv::Image>()->fillAmount;
  }
  bool buttonInteractable() {
    return world().find("BoostButton")->getComponent<kv::Button>()->interactable;
  }
  kv::Camera& camera() { return *world().find(names::Camera)->getComponent<kv::Camera>(); }
  // Takes the full name of a child of the ship, such as "Engine Particles Left". Nothing is
  // checked for null, so a renamed child crashes the test instead of failing it.
  kv::ParticleSystem& flame(const char* side) {
    return *ship().transform().find(side)->object().getComponent<kv::ParticleSystem>();
  }

  UserInterface* display = nullptr;
  MasterEnemyCreator* director = nullptr;
};

// The limit itself counts as empty: 0.1 refuses the boost and 0.1001 is enough for one.
TEST_F(BoostFixture, ATankAtOrBelowATenthIsEmpty) {
  const struct {
    float tank;
    bool boosts;
  } cases[] = {{0.1f, false}, {0.05f, false}, {0.1001f, true}, {0.6f, true}};
  for (const auto& c : cases) {
    PlayerController::boostTank = c.tank;
    display->BoostButtonDown();
    frames(1);
    EXPECT_EQ(boost() != nullptr, c.boosts) << "tank " << c.tank;
    EXPECT_EQ(buttonInteractable(), c.boosts) << "tank " << c.tank;
    // A refused tank shows as 0, not as the 0.05 still in it. A usable one shows the value set
    // above, although the 30-frame test below counts a drain in the first frame too, so the gauge
    // has to be filled before that drain.
    EXPECT_FLOAT_EQ(gauge("BoostFull"), c.boosts ? c.tank : 0.0f) << "tank " << c.tank;
    EXPECT_FLOAT_EQ(gauge("BoostFullPulse"), gauge("BoostFull"));
    display->BoostButtonUp();
    frames(2);  // the boost ends and is gone at the end of the frame
    EXPECT_EQ(boost(), nullptr);
  }
}

TEST_F(BoostFixture, HoldingBoostDrainsTheEngineRateEveryFrameWhateverItsLength) {
  // Thirty frames last a third of a second at the first length and a full second at the other, yet
  // both must cost 30 * 0.003 = 0.09 and leave 0.71. A drain scaled by time would take three times
  // as much in the second round.
  for (const double frameSeconds : {1.0 / 90.0, 1.0 / 30.0}) {
    PlayerController::boostTank = 0.8f;
    display->BoostButtonDown();
    for (int i = 0; i < 30; ++i) scratch.engine().runFrame(frameSeconds);
    EXPECT_NEAR(PlayerController::boostTank, 0.8f - 30 * 0.003f, 1e-4f)
        << frameSeconds << " s frames";
    display->BoostButtonUp();
    frames(2);
  }
}

// No button is pressed, so nothing drains and the clamped value can be compared exactly.
TEST_F(BoostFixture, AnOverfilledTankIsClampedToFull) {
  PlayerController::boostTank = 3.0f;
  frames(1);
  EXPECT_EQ(PlayerController::boostTank, 1.0f);
  EXPECT_EQ(gauge("BoostFull"), 1.0f);
}

// Reads the resting values before the press and compares them with EXPECT_EQ after the release.
// The boost therefore has to put saved values back; undoing its changes by arithmetic, such as
// dividing the speed by 3, could leave a rounding error.
TEST_F(BoostFixture, ABoostSpeedsUpAndAfterwardsPutsEverythingBackExactly) {
  PlayerController& controller = *runtime->pc;
  PlayerController::boostTank = 1.0f;
  // A copy, taken before the press because the camera carries a CameraShake during the boost.
  const kv::Vec3 cameraRest = world().find(names::Camera)->transform().localPosition();
  const float zoom = camera().orthographicSize;
  const float flameMin = flame("Engine Particles Left").minSize;
  const float flameMaxLifetime = flame("Engine Particles Right").maxLifetime;
  std::vector<kv::Color> colours;
  for (int i = 0; i < 2; ++i) colours.push_back(ship().getComponent<kv::Renderer>()->color(i));

  display->BoostButtonDown();
  frames(3);
  ASSERT_NE(boost(), nullptr);
  // Copied out now, because the component is gone by the time the speed is compared again after
  // the release.
  const float before = boost()->startFlightSpeed;
  EXPECT_FLOAT_EQ(controller.flightSpeed, before * 3.0f);
  EXPECT_FLOAT_EQ(camera().orthographicSize, zoom + 0.5f);
  EXPECT_EQ(director->SpawnTime, 0.5f);
  EXPECT_EQ(flame("Engine Particles Left").minSize, 1.5f);
  EXPECT_EQ(flame("Engine Particles Right").maxLifetime, 2.0f);
  EXPECT_NE(world().find("PowerupShield"), nullptr);
  EXPECT_NE(world().find(names::Camera)->getComponent<CameraShake>(), nullptr);
  EXPECT_FALSE(ship().getComponent<kv::Collider>()->enabled());
  // The hull's collider is off, so the hit is delivered by a direct call: EnemyHit itself has to
  // ignore it during a boost.
  controller.EnemyHit();
  EXPECT_FALSE(controller.isDying) << "a boosting ship cannot be hit";
  seconds(0.5f);

  display->BoostButtonUp();
  frames(2);
  EXPECT_EQ(boost(), nullptr);
  EXPECT_EQ(controller.flightSpeed, before);
  EXPECT_EQ(camera().orthographicSize, zoom);
  // Compared with a fixed 1.8, not with a reading from before the press, so a new normal spawn
  // time has to be entered here as well.
  EXPECT_EQ(director->SpawnTime, 1.8f);
  EXPECT_EQ(flame("Engine Particles Left").minSize, flameMin);
  EXPECT_EQ(flame("Engine Particles Right").maxLifetime, flameMaxLifetime);
  EXPECT_EQ(world().find("PowerupShield"), nullptr);
  EXPECT_EQ(world().find(names::Camera)->getComponent<CameraShake>(), nullptr);
  EXPECT_EQ(world().find(names::Camera)->transform().localPosition(), cameraRest);
  EXPECT_TRUE(ship().getComponent<kv::Collider>()->enabled());
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ship().getComponent<kv::Renderer>()->color(i), colours[i]);
}

// The boost zooms the camera out by 0.5 on top of the size that fits the screen; a window that
// changes shape meanwhile refits under the zoom, and the boost's end takes only its zoom back.
TEST_F(BoostFixture, AWindowResizedDuringABoostKeepsTheBoostsZoomApartFromTheFit) {
  world().createObject("Level")->addComponent<LevelIntroduce>();
  frames(1);
  // The orthographic size is half the visible height. With 24 units across, 1280x720 gives 24 *
  // 720 / 1280 * 0.5 = 6.75. The screen is read at each call, so the result follows the resize
  // below.
  const auto fit = [] {
    return static_cast<float>(kv::Screen::height()) * LevelIntroduce::kVisibleWidth /
           static_cast<float>(kv::Screen::width()) * 0.5f;
  };
  ASSERT_FLOAT_EQ(camera().orthographicSize, fit());
  PlayerController::boostTank = 1.0f;
  display->BoostButtonDown();
  frames(3);
  ASSERT_FLOAT_EQ(camera().orthographicSize, fit() + 0.5f);

  // A 4:3 window still shows the full width, so fit() stays valid: it gives 9, and 9.5 with the
  // zoom.
  kv::RenderSystem::current().backend().resize(1024, 768);
  frames(2);
  ASSERT_EQ(kv::Screen::width(), 1024);
  EXPECT_FLOAT_EQ(camera().orthographicSize, fit() + 0.5f) << "still zoomed out";
  display->BoostButtonUp();
  frames(2);
  EXPECT_FLOAT_EQ(camera().orthographicSize, fit());
}

// Landscape screens show 24 units across; narrower ones fewer, down to 14 on a portrait phone,
// so the stage is not a thin band across the middle. The left edge, where the ship flies, stays.
TEST_F(BoostFixture, NarrowScreensShowLessAcrossAndKeepTheLeftEdge) {
  world().createObject("Level")->addComponent<LevelIntroduce>();
  frames(1);
  const kv::Transform& lens = world().find(names::Camera)->transform();
  // Assumes that the starting screen shows the full width; on a narrower one the camera's centre
  // would be closer to the edge than half of kVisibleWidth.
  const float leftEdge = lens.localPosition().x - LevelIntroduce::kVisibleWidth * 0.5f;
  const struct {
    int width, height;
    float across;
  } screens[] = {{2400, 1080, 24.0f}, {1280, 720, 24.0f},  {2048, 1536, 24.0f},
                 {1000, 1000, 18.0f}, {1536, 2048, 14.0f}, {720, 1280, 14.0f}};
  for (const auto& screen : screens) {
    kv::RenderSystem::current().backend().resize(screen.width, screen.height);
    frames(2);
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    // Turns half the height back into the width. At 720x1280 the 14 units put the centre 7 from
    // the left edge instead of 12, so the camera has to move 5 units left to keep that edge.
    const float across = camera().orthographicSize * 2.0f * aspect;
    EXPECT_NEAR(across, screen.across, 1e-3f) << screen.width << "x" << screen.height;
    EXPECT_NEAR(lens.localPosition().x - across * 0.5f, leftEdge, 1e-3f);
  }
}

TEST_F(BoostFixture, TheBoostingShipFlashesItsMaterialsInTurnThroughWhiteCyanAndYellow) {
  PlayerController::boostTank = 1.0f;
  const kv::Renderer& hull = *ship().getComponent<kv::Renderer>();
  const kv::Color white = kv::colors::white;
  const kv::Color blue = hull.color(1);
  const kv::Color cyan{0, 1, 1, 1};
  const kv::Color yellow{1, 0.92f, 0.016f, 1};
  using Look = std::pair<kv::Color, kv::Color>;
  ASSERT_EQ(hull.color(0), white);
  // Begins with the look at rest, so six changes make seven entries.
  std::vector<Look> seen{{hull.color(0), hull.color(1)}};
  display->BoostButtonDown();
  for (int frame = 0; frame < 58; ++frame) {  // 0.64 s: six changes
    frames(1);
    const Look now{hull.color(0), hull.color(1)};
    // A look held over many frames is stored once. The list therefore checks the order of the
    // changes and how many fit into the time, not the exact frame of each.
    if (now != seen.back()) seen.push_back(now);
  }
  // One material changes at a time. The first is already white and needs two steps to reach
  // yellow; the second starts from its own colour and needs three, through white and cyan. Then
  // the turn goes back to the first.
  const std::vector<Look> expected{{white, blue},   {cyan, blue},   {yellow, blue},
                                   {yellow, white}, {yellow, cyan}, {yellow, yellow},
                                   {white, yellow}};
  EXPECT_EQ(seen, expected);
}

TEST_F(BoostFixture, EachPressStartsANewBoost) {
  PlayerController::boostTank = 1.0f;
  // Read once, before both presses: a zoom that was not taken back would show as 1.0 too much on
  // the second press. One full tank is plenty for both.
  const float zoom = camera().orthographicSize;
  for (int press = 0; press < 2; ++press) {
    display->BoostButtonDown();
    frames(3);
    ASSERT_NE(boost(), nullptr) << "press " << press;
    EXPECT_FLOAT_EQ(camera().orthographicSize, zoom + 0.5f) << "press " << press;
    EXPECT_NE(world().find(names::Camera)->getComponent<CameraShake>(), nullptr);
    display->BoostButtonUp();
    frames(2);
    EXPECT_EQ(boost(), nullptr);
  }
}

TEST_F(BoostFixture, ARunningOutTankEndsTheBoostWhileTheFingerStaysDown) {
  // This is 0.116. Three frames leave 0.107, five leave 0.101 and the sixth 0.098, which counts as
  // empty, so the boost is alive at the first check and over by the second. The extra 0.001 keeps
  // rounding away from the limit.
  PlayerController::boostTank = 0.1f + 5 * 0.003f + 0.001f;
  display->BoostButtonDown();
  frames(3);
  ASSERT_NE(boost(), nullptr);
  frames(6);
  EXPECT_EQ(boost(), nullptr);
  EXPECT_FALSE(display->boostApplied);
  EXPECT_FALSE(buttonInteractable());
}

TEST_F(BoostFixture, TheBoostingShipRamsEnemiesWithoutRefillingTheTank) {
  // The enemy is still read through this pointer after the ramming, so the test relies on it being
  // switched off and not destroyed.
  kv::SceneObject* enemy =
      spawn("Enemies/Rammed", R"({ "name": "Rammed", "tag": "Enemy", "components": [
    { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box" } ] } },
    { "type": "MeshRenderer" },
    { "type": "BoxCollider", "isTrigger": true },
    { "type": "Enemy", "enemyHealth": 3000 } ] })",
            ship().transform().position() + kv::Vec3(1.5f, 0, 0));
  PlayerController::boostTank = 0.5f;
  display->BoostButtonDown();
  frames(1);  // the display adds the boost
  // Read after the first frame, whose drain is already in it, so just three more are due. The
  // tolerance is far below one drain, so even a small refill for the kill would fail.
  const float tank = PlayerController::boostTank;
  frames(3);  // the boost starts, then rams twice
  EXPECT_FALSE(enemy->activeSelf());
  EXPECT_NEAR(PlayerController::boostTank, tank - 3 * 0.003f, 1e-5f);
}

}  // namespace
}  // namespace game::test
