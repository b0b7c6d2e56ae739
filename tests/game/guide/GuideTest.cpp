#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLayout.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/FindComponent.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/guide/GuideScreen.h"
#include "game/stage/StageRails.h"
#include "tests/game/run/ScreenScenario.h"

namespace game::test {
namespace {

// The first run of a player who has not seen the guide: the game scene with "Guide" over it.
class GuideTest : public ScreenScenario {
 protected:
  void SetUp() override {
    ScreenScenario::SetUp();
    kv::Settings::setInt("HasSeenGuide", 0);
    ASSERT_TRUE(world().loadSceneNow("Level 1-1"));
    director = world().find(names::MasterEnemyCreator);
    runFrames(2);  // the run asks for the guide as it starts; it loads at the end of the frame
    ASSERT_NE(world().findScene(kv::Name("Guide")), nullptr) << "the run loaded no guide";
    ship = world().findWithTag(tags::Player);
    controller = ship->getComponent<PlayerController>();
    runFrames(1);
  }

  GuideScreen* guide() { return findComponent<GuideScreen>(world(), names::GuideScreen); }
  bool colliderOn() { return ship->getComponent<kv::Collider>()->enabled(); }

  void holdFinger() { fingers().touch(kSteeringFinger, screenPointOver(-5.0f, 0.0f)); }
  void liftFinger() {
    fingers().lift(kSteeringFinger);
    runFrames(2);
  }
  // From the start to the frame the steering lesson ends: the wait, then a 2 s hold.
  void passTheSteeringLesson() {
    seconds(4.05);
    holdFinger();
    while (guide()->moveDemo) runFrames(1);
    liftFinger();
  }

  static constexpr int kSteeringFinger = 0;
  kv::SceneObject* director = nullptr;
};

TEST_F(GuideTest, TheShipWaitsLockedThenAHoldOfTwoSecondsWithoutLettingGoEndsTheSteeringLesson) {
  EXPECT_TRUE(GuideScreen::GuideMode);
  EXPECT_TRUE(controller->isDying) << "not steerable yet";
  EXPECT_FLOAT_EQ(controller->flightSpeed, 10.0f);
  EXPECT_FALSE(PlayerController::CanBoost);
  EXPECT_FALSE(director->activeSelf()) << "nothing spawns but the lessons";
  EXPECT_FALSE(shows("MoveGuide"));

  seconds(4.05);
  ASSERT_TRUE(shows("MoveGuide"));
  EXPECT_FALSE(controller->isDying);

  holdFinger();
  seconds(1.5);
  EXPECT_FALSE(shows("MoveGuide")) << "a hold of a second hides the prompt";
  EXPECT_TRUE(guide()->moveDemo) << "but does not end the lesson";
  liftFinger();
  EXPECT_EQ(guide()->TouchDemoTime, 0.0f);
  EXPECT_TRUE(shows("MoveGuide")) << "let go too soon: the prompt comes back";
  seconds(3.0);
  EXPECT_TRUE(guide()->moveDemo) << "the lesson waits as long as needed";

  holdFinger();
  seconds(1.9);
  EXPECT_TRUE(guide()->moveDemo);
  seconds(0.2);
  EXPECT_FALSE(guide()->moveDemo);
  EXPECT_FALSE(shows("MoveGuide"));
  seconds(1.0);
  EXPECT_TRUE(shows("CoinsGuide"));
}

// The lessons after steering, each at a moment of its own: which prompt shows and whether the
// ship can be hit (its collider). In the enemy and boost lessons it cannot, from the powerups
// on it can; the flight speed stays at the guide's all along.
TEST_F(GuideTest, TheShipCannotBeHitDuringTheEnemyAndBoostLessonsAndCanFromThePowerupsOn) {
  passTheSteeringLesson();
  const double sinceLesson = 2.0 / 90.0;  // the frames of the lift
  struct Moment {
    double secondsAfterSteering;
    const char* prompt;
    bool hittable;
  };
  const Moment moments[] = {
      {2.0, "CoinsGuide", true},   {7.0, "EnemyGuide", false},   {12.5, "BoostGuide", false},
      {16.0, "BoostGuide", false}, {18.0, "PowerupGuide", true}, {21.5, "ReadyGuide", true},
  };
  double now = sinceLesson;
  float sector = -1.0f;
  for (const Moment& moment : moments) {
    seconds(moment.secondsAfterSteering - now);
    now = moment.secondsAfterSteering;
    SCOPED_TRACE(moment.prompt);
    EXPECT_TRUE(shows(moment.prompt)) << "at " << now << " s";
    EXPECT_EQ(colliderOn(), moment.hittable) << "at " << now << " s";
    EXPECT_FLOAT_EQ(controller->flightSpeed, 10.0f) << "the ramp waits for the run";
    if (sector >= 0.0f) {
      EXPECT_EQ(controller->sectorDistanceTravelled, sector) << "a lesson covers no distance";
    }
    sector = controller->sectorDistanceTravelled;
  }
}

TEST_F(GuideTest, DuringTheBoostLessonTheShipMayBoostAndStaysUntouchable) {
  passTheSteeringLesson();
  seconds(12.5);
  ASSERT_TRUE(shows("BoostGuide"));
  EXPECT_TRUE(PlayerController::CanBoost);
  EXPECT_GT(PlayerController::boostTank, 0.9f);
  EXPECT_EQ(findComponent<kv::Canvas>(world(), "GuideCanvas")->sortingOrder, -10)
      << "the prompt goes behind the boost gauge";
  ship->getComponent<kv::Collider>()->setEnabled(true);
  runFrames(1);
  EXPECT_FALSE(colliderOn()) << "kept off every frame of the lesson";
  seconds(8.0);
  ASSERT_TRUE(shows("ReadyGuide"));
  EXPECT_EQ(PlayerController::boostTank, 0.0f) << "the real run fills its own tank";
}

TEST_F(GuideTest, TheHandOverStartsARealRunAndMarksTheGuideSeen) {
  passTheSteeringLesson();
  seconds(22.5);
  PlayerController::totalScore = 480.0f;
  PlayerController::totalKills = 3;
  seconds(1.0);
  ASSERT_FALSE(shows("GuideScreen")) << "the guide's objects are gone";
  EXPECT_FALSE(GuideScreen::GuideMode);
  EXPECT_EQ(textOf("Score"), "00000000");
  EXPECT_EQ(PlayerController::totalScore, 0.0f);
  EXPECT_EQ(PlayerController::totalKills, 0);
  EXPECT_NEAR(controller->flightSpeed, 8.0f, 0.021f) << "at most one ramp step since";
  EXPECT_EQ(kv::Settings::getInt("HasSeenGuide", 0), 1);
  EXPECT_TRUE(colliderOn());

  ASSERT_TRUE(director->activeSelf());
  auto* spawning = director->getComponent<MasterEnemyCreator>();
  EXPECT_TRUE(spawning->enabled());
  const float sector = controller->sectorDistanceTravelled;
  seconds(4.0);
  EXPECT_GT(controller->sectorDistanceTravelled, sector) << "distance counts again";
  EXPECT_TRUE(spawning->spawned) << "the director spawns again";
  EXPECT_GT(controller->flightSpeed, 8.05f) << "and the speed ramp runs";
}

// Every lesson's banner and pictures, on every screen shape: on the screen, off both rails, and
// clear of what the run's display shows (a text by the letters it draws, in the face it draws
// them in), the banner clear of the pictures too.
class GuideLayoutTest : public GuideTest {
 protected:
  void resize(int width, int height) {
    kv::RenderSystem::current().backend().resize(width, height);
    runFrames(3);
  }

  // What a shown element covers on screen: a text only where its letters are.
  kv::Vec4 drawnArea(const kv::SceneObject& element) {
    const kv::Vec4 area = element.getComponent<kv::RectTransform>()->screenRect();
    const auto* text = element.getComponent<kv::Text>();
    if (!text) return area;
    const kv::Vec2 screen{static_cast<float>(kv::Screen::width()),
                          static_cast<float>(kv::Screen::height())};
    const float pixelsPerUnit = kv::LayoutFrame::of(element, screen).pixelsPerUnit();
    const kv::render::Font& face = faceOf(*text);
    const float width = std::min(
        area.z,
        kv::render::TextLayout(face).measure(text->text(), text->fontSize * pixelsPerUnit).x +
            2.0f * text->outlineWidth * pixelsPerUnit);
    const float keptTo = static_cast<float>(static_cast<int>(text->anchor) % 3) * 0.5f;
    return {area.x + (area.z - width) * keptTo, area.y, width, area.w};
  }

  // The height in pixels a text's lines are drawn at, once a line too wide for its rectangle
  // has been drawn smaller to fit.
  float drawnLineHeight(const kv::SceneObject& element, const kv::Text& text) {
    const kv::Vec2 screen{static_cast<float>(kv::Screen::width()),
                          static_cast<float>(kv::Screen::height())};
    const float pixelsPerUnit = kv::LayoutFrame::of(element, screen).pixelsPerUnit();
    const float size = text.fontSize * pixelsPerUnit;
    if (!text.shrinkToFit) return size;
    const float room = element.getComponent<kv::RectTransform>()->screenRect().z;
    const float width = kv::render::TextLayout(faceOf(text)).measure(text.text(), size).x +
                        2.0f * text.outlineWidth * pixelsPerUnit;
    return width > room ? size * room / width : size;
  }

  const kv::render::Font& faceOf(const kv::Text& text) const {
    return text.fontStyle == kv::render::FontWeight::Bold ? *bold_
                                                          : *kv::RenderSystem::current().font();
  }

  // The shown parts with a size under `root`, the root included.
  static void shownParts(const kv::SceneObject& root, std::vector<const kv::SceneObject*>& out) {
    if (!root.activeInHierarchy()) return;
    const auto* rect = root.getComponent<kv::RectTransform>();
    if (rect && rect->screenRect().z > 0.0f && rect->screenRect().w > 0.0f) out.push_back(&root);
    for (const kv::Transform* child : root.transform().children()) shownParts(child->object(), out);
  }

  void expectClear(const char* lesson, const std::string& screenName) {
    const kv::SceneObject* panel = world().find(kv::Name(lesson));
    ASSERT_NE(panel, nullptr) << lesson << " at " << screenName;
    const float width = static_cast<float>(kv::Screen::width());
    const float height = static_cast<float>(kv::Screen::height());
    const auto* stage = world().find(names::Stage)->getComponent<StageRails>();
    const std::array<ScreenSpan, 2> rails = stage->onScreen(*kv::Camera::main());

    std::vector<const kv::SceneObject*> display;
    for (const kv::Transform* child : world().find("GameCanvas")->transform().children()) {
      shownParts(child->object(), display);
    }
    ASSERT_GE(display.size(), 5u) << "the run's display shows during the guide";
    // The banner with its line of text, and the pictures (under "Touch" or "Desktop", whichever
    // the last input asks for, each next to its own line of text).
    std::vector<const kv::SceneObject*> banner, pictures;
    for (const kv::Transform* child : panel->transform().children()) {
      const kv::SceneObject& part = child->object();
      const bool holder = part.name() == kv::Name("Touch") || part.name() == kv::Name("Desktop");
      if (!holder) {
        shownParts(part, banner);
        continue;
      }
      if (!part.activeInHierarchy()) continue;
      for (const kv::Transform* inner : child->children()) {
        shownParts(inner->object(), inner->object().name() == kv::Name("Hint") ? banner : pictures);
      }
    }
    ASSERT_FALSE(banner.empty()) << lesson;

    const auto overlap = [](const kv::Vec4& a, const kv::Vec4& b) {
      return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
    };
    for (const std::vector<const kv::SceneObject*>* group : {&banner, &pictures}) {
      for (const kv::SceneObject* part : *group) {
        const kv::Vec4 area = part->getComponent<kv::RectTransform>()->screenRect();
        const std::string where =
            std::string(lesson) + "/" + part->name().str() + " at " + screenName;
        EXPECT_GE(area.x, 0.0f) << where;
        EXPECT_LE(area.x + area.z, width) << where;
        EXPECT_GE(area.y, 0.0f) << where;
        EXPECT_LE(area.y + area.w, height) << where;
        for (const ScreenSpan& rail : rails) {
          EXPECT_FALSE(area.y < rail.high && area.y + area.w > rail.low)
              << where << " spans rows " << area.y << "-" << area.y + area.w << ", a rail "
              << rail.low << "-" << rail.high;
        }
        for (const kv::SceneObject* shown : display) {
          EXPECT_FALSE(overlap(area, drawnArea(*shown)))
              << where << " covers " << shown->name().str();
        }
        if (group != &banner) continue;
        if (const auto* text = part->getComponent<kv::Text>()) {
          EXPECT_GE(drawnLineHeight(*part, *text), kReadableLine) << where << " reads on a phone";
        }
        for (const kv::SceneObject* picture : pictures) {
          EXPECT_FALSE(overlap(area, picture->getComponent<kv::RectTransform>()->screenRect()))
              << where << " covers the picture's " << picture->name().str();
        }
      }
    }
  }

  // The smallest line a lesson's text is drawn at, in pixels: what reads at arm's length on a
  // phone 720 pixels across.
  static constexpr float kReadableLine = 20.0f;
  std::unique_ptr<kv::render::Font> bold_ = kv::render::Font::load(kv::render::Font::kBoldPath);
};

TEST_F(GuideLayoutTest, EveryLessonKeepsClearOfTheDisplayAndTheRailsOnEveryScreen) {
  ASSERT_NE(bold_, nullptr);
  constexpr struct {
    int width, height;
  } kScreens[] = {{1280, 720}, {2400, 1080}, {2048, 1536}, {1024, 768}, {720, 1280}};
  const auto eachScreen = [&](const char* lesson) {
    for (const auto& screen : kScreens) {
      resize(screen.width, screen.height);
      expectClear(lesson, std::to_string(screen.width) + "x" + std::to_string(screen.height));
    }
    resize(1280, 720);
  };
  seconds(4.05);
  eachScreen("MoveGuide");
  passTheSteeringLesson();
  // The moments each lesson shows, after the steering lesson.
  const std::pair<double, const char*> lessons[] = {{2.0, "CoinsGuide"},
                                                    {7.0, "EnemyGuide"},
                                                    {12.5, "BoostGuide"},
                                                    {18.0, "PowerupGuide"},
                                                    {21.5, "ReadyGuide"}};
  double now = 0.0;
  for (const auto& [at, lesson] : lessons) {
    seconds(at - now);
    now = at;
    ASSERT_TRUE(shows(lesson)) << "at " << at << " s";
    eachScreen(lesson);
    now += 6 * 3 / 90.0;
  }
}

}  // namespace
}  // namespace game::test
