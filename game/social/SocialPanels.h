#pragma once

#include <string_view>

#include "engine/core/Name.h"
#include "engine/core/Ref.h"

namespace kv {
class SceneObject;
class World;
}  // namespace kv

namespace game {

// The game's own screens for the online services: the leaderboard screen (with its friends
// panel) for the game services, the share confirmation for the social profiles. Installed when
// the launch switches the services on; a reset of the game's state takes them away.
void installSocialScreens();
void uninstallSocialScreens();

// Escape on the social screens: closes the one on top (the friends panel before the
// leaderboards; a share confirmation declines its share). False when none is open.
bool closeTopSocialPanel(kv::World& world);

// ---- what the screens share ---------------------------------------------------------------
// A copy of the template at `templatePath` as a root of the active scene, named `name`; null
// (logged) when the template cannot be had.
kv::SceneObject* instantiatePanel(std::string_view templatePath, kv::Name name);
// The text of the Text on `holder`, if it has one.
void setPanelText(const kv::Ref<kv::SceneObject>& holder, std::string_view text);
// The text of a button's child "Text".
void setButtonLabel(const kv::Ref<kv::SceneObject>& button, std::string_view label);

}  // namespace game
