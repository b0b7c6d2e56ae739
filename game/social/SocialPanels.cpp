/*
 * Connects the game's social screens to the engine's services and gives those screens their shared
 * helpers. The services hold plain function pointers, set and cleared here as a pair of calls.
 * Panels are recognised by object name: instantiatePanel gives a copy its name, and
 * closeTopSocialPanel searches for the same names to find what is open.
 */
#include "game/social/SocialPanels.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/GameServices.h"
#include "engine/services/SocialProfiles.h"
#include "engine/ui/Text.h"
#include "game/social/FriendsPanel.h"
#include "game/social/LeaderboardScreen.h"
#include "game/social/ShareConfirmation.h"

namespace game {

void installSocialScreens() {
  kv::GameServices::setLeaderboardScreen(&LeaderboardScreen::Open);
  kv::SocialProfiles::setConfirmation(&ShareConfirmation::Ask, &ShareConfirmation::ShowOutcome);
}

// Null takes the place of each function that installSocialScreens set, so a screen added there
// needs its removal here.
void uninstallSocialScreens() {
  kv::GameServices::setLeaderboardScreen(nullptr);
  kv::SocialProfiles::setConfirmation(nullptr, nullptr);
}

// The order of the tests is the stacking order, topmost first, and one call closes at most one
// panel. A panel found without its behaviour still returns true, so the key press counts as used.
bool closeTopSocialPanel(kv::World& world) {
  if (kv::SceneObject* open = world.find(ShareConfirmation::kScreenName)) {
    if (auto* confirmation = open->getComponent<ShareConfirmation>()) confirmation->Cancel();
    return true;
  }
  if (kv::SceneObject* open = world.find(FriendsPanel::kScreenName)) {
    if (auto* friends = open->getComponent<FriendsPanel>()) friends->Close();
    return true;
  }
  if (kv::SceneObject* open = world.find(LeaderboardScreen::kScreenName)) {
    if (auto* screen = open->getComponent<LeaderboardScreen>()) screen->Close();
    return true;
  }
  return false;
}

kv::SceneObject* instantiatePanel(std::string_view templatePath, kv::Name name) {
  if (!kv::Resources::hasCurrent() || !kv::World::hasCurrent()) return nullptr;
  kv::SceneObject* panel = kv::Resources::current().loadTemplate(templatePath);
  if (!panel) {
    kv::log::error("the screen \"" + std::string(templatePath) + "\" cannot be loaded");
    return nullptr;
  }
  kv::SceneObject* copy = kv::World::current().instantiate(*panel);
  // The copy needs this exact name, since later searches for an open panel go by it.
  copy->setName(name);
  return copy;
}

void setPanelText(const kv::Ref<kv::SceneObject>& holder, std::string_view text) {
  // An unset holder, or one without a Text, is passed over silently.
  if (auto* words = holder ? holder->getComponent<kv::Text>() : nullptr) words->setText(text);
}

void setButtonLabel(const kv::Ref<kv::SceneObject>& button, std::string_view label) {
  kv::Transform* text = button ? button->transform().find("Text") : nullptr;
  if (auto* words = text ? text->object().getComponent<kv::Text>() : nullptr) {
    words->setText(label);
  }
}

}  // namespace game
