/*
 * Runs the demo flight behind the home screen and leads from it into a run. start() either hands
 * over to the guide or finds the ship and calls SetDemoMode(), which hides the game canvas and
 * puts DemoMode on the ship in place of the player's controller. StartGame() ends the demo through
 * UnsetDemoMode() before it reloads the scene.
 */
#include "game/run/HomeScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/common/FindComponent.h"
#include "game/common/Tags.h"
#include "game/guide/DemoMode.h"
#include "game/guide/GuideReplay.h"
#include "game/run/MissionPanels.h"
#include "game/run/PlayerController.h"
#include "game/run/SocialLoginLabels.h"

namespace game {

void HomeScreen::describe(kv::FieldList& fields) {
  fields.KV_FIELD(demoMode)
      .KV_FIELD(player)
      .KV_METHOD(StartGame)
      .KV_METHOD(SetDemoMode)
      .KV_METHOD(UnsetDemoMode)
      .KV_METHOD(CheckSocialLogin);
}

void HomeScreen::start() {
  // Asked for at launch: straight into the guide, as "How to play" does.
  if (GuideReplay::takeStartRequest()) {
    GuideReplay::replay(world());
    return;
  }
  // The ship has to be known before SetDemoMode(), which reads it and would otherwise leave the
  // ship as it is.
  player = kv::Ref<kv::SceneObject>(world().findWithTag(tags::Player));
  SetDemoMode();
  // What to aim for before a run: the missions with their progress so far.
  fillMissionPanels(world(), false);
}

void HomeScreen::setShipCollider(bool enabled) {
  if (kv::SceneObject* ship = player.get()) {
    if (auto* collider = ship->getComponent<kv::Collider>()) collider->setEnabled(enabled);
  }
}

void HomeScreen::SetDemoMode() {
  demoMode = true;
  if (kv::SceneObject* canvas = world().findWithTag(tags::GameCanvas)) canvas->setActive(false);
  kv::SceneObject* ship = player.get();
  if (!ship) return;
  setShipCollider(false);
  if (auto* controller = ship->getComponent<PlayerController>()) controller->setEnabled(false);
  ship->addComponent<DemoMode>();
}

void HomeScreen::update() {
  // Repeated each frame, so that a collider switched on by other code during the demo goes off
  // again.
  setShipCollider(false);
}

void HomeScreen::CheckSocialLogin() {
  relabelLoginButtons(world());
}

void HomeScreen::UnsetDemoMode() {
  demoMode = false;
  kv::World& w = world();
  if (kv::SceneObject* screen = w.findWithTag(tags::HomeScreen)) w.destroy(screen);
  // The canvases are gathered first and switched on after the walk, so that activating one cannot
  // disturb the walk over the world's objects.
  std::vector<kv::SceneObject*> canvases;
  w.forEachObject([&canvases](kv::SceneObject& object) {
    if (object.compareTag(tags::GameCanvas)) canvases.push_back(&object);
  });
  for (kv::SceneObject* canvas : canvases) canvas->setActive(true);
  if (kv::SceneObject* ship = player.get()) {
    setShipCollider(true);
    if (auto* demo = keptComponent<DemoMode>(*ship)) w.destroy(demo);
  }
}

void HomeScreen::StartGame() {
  UnsetDemoMode();
  // Looked up by name here and by tag in UnsetDemoMode(), so either mark is enough to find the
  // screen.
  if (kv::SceneObject* screen = world().find(names::HomeScreen)) world().destroy(screen);
  world().reloadActiveScene();
}

}  // namespace game
