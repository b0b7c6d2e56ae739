/*
 * Looks up each login button by name and sets its label from the current login state. Nothing is
 * remembered between calls, so the labels follow a login or logout only when this is called again.
 */
#include "game/run/SocialLoginLabels.h"

#include <array>
#include <utility>

#include "engine/core/World.h"
#include "engine/services/SocialProfiles.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

const std::array<std::pair<kv::SocialProvider, kv::Name>, 2> kLoginButtons = {{
    {kv::SocialProvider::Twitter, kv::Name("Twitter Login")},
    {kv::SocialProvider::Facebook, kv::Name("Facebook Login")},
}};

constexpr kv::Color kLoggedInGrey{0.62f, 0.64f, 0.7f, 1.0f};

}  // namespace

void relabelLoginButtons(const kv::World& world) {
  const kv::SocialProfiles& profiles = kv::SocialProfiles::current();
  for (const auto& [provider, buttonName] : kLoginButtons) {
    kv::SceneObject* button = world.find(buttonName);
    // A scene may hold one of the buttons or neither; each is handled on its own.
    if (!button) continue;
    kv::Transform* label = button->transform().find("Text");
    auto* text = label ? label->object().getComponent<kv::Text>() : nullptr;
    if (!text) continue;
    const bool loggedIn = profiles.isLoggedIn(provider);
    text->setText(loggedIn ? "Logout" : "Login");
    text->color = loggedIn ? kLoggedInGrey : kv::colors::white;
  }
}

}  // namespace game
