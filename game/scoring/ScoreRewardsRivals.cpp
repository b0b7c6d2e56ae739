// The display half of ScoreRewards: the rivals of the leaderboard announced during a run.
#include <cstdio>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/services/GameServices.h"
#include "engine/storage/SecureSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/StoredKeys.h"
#include "game/guide/DemoMode.h"
#include "game/guide/GuideScreen.h"
#include "game/run/PlayerController.h"
#include "game/scoring/ScoreRewards.h"
#include "game/social/LoadScores.h"

namespace game {
namespace {

constexpr std::string_view kYourBest = "YOUR BEST";
constexpr std::string_view kMarkerTemplate = "ScoreMarker";
const kv::Vec3 kMarkerPosition{40.0f, 0.4f, 0.0f};
constexpr float kBannerTop = 25.0f;
constexpr float kBannerBottom = -25.0f;

// A distance with one digit after the decimal point, in a buffer of the caller's: the frame's
// comparisons allocate nothing.
struct Tenths {
  char text[32];
  explicit Tenths(double miles) { std::snprintf(text, sizeof text, "%.1f", miles); }
  std::string_view view() const { return text; }
};

// "rank. name" when the public rank is known, the name alone otherwise.
std::string nameOf(const kv::PlayerProfile& profile) {
  const auto rank = LoadScores::_friendsRank.find(profile.id);
  if (rank == LoadScores::_friendsRank.end()) return profile.userName;
  return std::to_string(rank->second) + ". " + profile.userName;
}

void setObjectText(kv::SceneObject* holder, std::string_view text) {
  if (!holder) return;
  if (auto* ui = holder->getComponent<kv::Text>()) ui->setText(text);
  if (auto* mesh = holder->getComponent<kv::TextMesh>()) mesh->setText(text);
}

void setChildText(kv::SceneObject& marker, std::string_view child, std::string_view text) {
  if (kv::Transform* found = marker.transform().find(child)) setObjectText(&found->object(), text);
}

}  // namespace

void ScoreRewards::describe(kv::FieldList& /*fields*/) {}

void ScoreRewards::startRivals() {
  BestLocalDistance = Tenths(kv::SecureSettings::getFloat(keys::DistanceHighScore, 0.0f)).text;
  kv::World& w = world();
  LeaderboardUpcomingAnim = kv::Ref<kv::SceneObject>(w.find("LeaderboardUpcomingAnim"));
  LeaderboardUpcomingAnimText = kv::Ref<kv::SceneObject>(w.find("LeaderboardUpcomingAnimText"));
  LeaderboardUpcoming = kv::Ref<kv::SceneObject>(w.find("LeaderboardUpcoming"));
  LeaderboardUpcomingText = kv::Ref<kv::SceneObject>(w.find("LeaderboardUpcomingText"));
  if (kv::SceneObject* banner = LeaderboardUpcomingAnim.get()) {
    banner->setActive(false);
    if (kv::SceneObject* label = LeaderboardUpcoming.get()) label->setActive(false);
  }
}

void ScoreRewards::updateRivals() {
  if (GuideScreen::GuideMode || DemoMode::DemoModeOn) return;
  const double d = PlayerController::totalDistanceTravelled;
  const int m = static_cast<int>(d);
  if (m == 0) return;
  const auto& table = LoadScores::_friendsDisplay;

  kv::SceneObject* label = LeaderboardUpcoming.get();
  if (const auto ahead = table.find(m + 1); ahead != table.end()) {
    if (BestLocalDistance == Tenths(d + 1.0).view()) {
      if (!label) return;
      setObjectText(LeaderboardUpcomingText.get(), kYourBest);
      label->setActive(true);
    } else if (ahead->second.id != CurrentUpcomingUserID) {
      CurrentUpcomingUserID = ahead->second.id;
      if (!label) return;
      setObjectText(LeaderboardUpcomingText.get(), nameOf(ahead->second));
      label->setActive(true);
    }
  } else if (label) {
    label->setActive(false);
  }

  if (!BestLocalDistance.empty() && BestLocalDistance == Tenths(d).view()) {
    BestLocalDistance.clear();  // once a run
    setBannerText(kYourBest);
    if (kv::SceneObject* banner = LeaderboardUpcomingAnim.get()) AnimateUpcoming(*banner);
    BuildLocal();
  }

  if (const auto reached = table.find(m);
      reached != table.end() && reached->second.id != CurrentUserID) {
    CurrentUserID = reached->second.id;
    setBannerText(nameOf(reached->second));
    if (kv::SceneObject* banner = LeaderboardUpcomingAnim.get()) AnimateUpcoming(*banner);
    BuildFriend(m);
  }
}

void ScoreRewards::setBannerText(std::string_view text) {
  setObjectText(LeaderboardUpcomingAnimText.get(), text);
}

void ScoreRewards::AnimateUpcoming(kv::SceneObject& banner) {
  banner.setActive(true);
  kv::TweenSystem& tweens = kv::TweenSystem::current();
  tweens.cancel(banner);
  tweens.moveLocalY(banner, kBannerBottom, 4.0f).onComplete([self = kv::Ref<ScoreRewards>(this)] {
    if (ScoreRewards* rewards = self.get()) rewards->AnimateUpcomingComplete();
  });
}

void ScoreRewards::AnimateUpcomingComplete() {
  invoke(&ScoreRewards::RealAnimateUpcomingComplete, 2.0f);
}

void ScoreRewards::RealAnimateUpcomingComplete() {
  kv::SceneObject* banner = LeaderboardUpcomingAnim.get();
  if (!banner) return;
  kv::TweenSystem& tweens = kv::TweenSystem::current();
  if (kv::SceneObject* textObject = LeaderboardUpcomingAnimText.get()) {
    if (auto* text = textObject->getComponent<kv::Text>()) {
      tweens.alpha(*text, kv::Text::colorAccess(), 0, 0.0f, 2.0f);
    }
  }
  if (auto* image = banner->getComponent<kv::Image>()) {
    tweens.alpha(*image, kv::Image::colorAccess(), 0, 0.0f, 2.0f)
        .onComplete([self = kv::Ref<ScoreRewards>(this)] {
          if (ScoreRewards* rewards = self.get()) rewards->FadeoutUpcomingComplete();
        });
  } else {
    FadeoutUpcomingComplete();
  }
}

void ScoreRewards::FadeoutUpcomingComplete() {
  kv::SceneObject* banner = LeaderboardUpcomingAnim.get();
  if (!banner) return;
  banner->setActive(false);
  if (auto* image = banner->getComponent<kv::Image>()) image->color = kv::colors::white;
  if (kv::SceneObject* textObject = LeaderboardUpcomingAnimText.get()) {
    if (auto* text = textObject->getComponent<kv::Text>()) text->color = kv::colors::white;
  }
  banner->transform().setLocalPosition(kv::Vec3(0.0f, kBannerTop, 0.0f));
}

kv::SceneObject* ScoreRewards::buildMarker(std::string_view distanceText,
                                           std::string_view profileName) {
  kv::SceneObject* post = kv::Resources::current().loadTemplate(kMarkerTemplate);
  if (!post) return nullptr;
  kv::SceneObject* marker = world().instantiate(*post, kMarkerPosition, kv::kIdentityRotation);
  setChildText(*marker, "DistanceText", distanceText);
  setChildText(*marker, "ProfileName", profileName);
  if (kv::Transform* image = marker->transform().find("ProfileImage")) {
    if (auto* renderer = image->object().getComponent<kv::Renderer>()) renderer->setEnabled(false);
  }
  return marker;
}

void ScoreRewards::BuildLocal() {
  const Tenths miles(PlayerController::totalDistanceTravelled);
  buildMarker(std::string(miles.view()) + " miles", kYourBest);
}

void ScoreRewards::BuildFriend(int distance) {
  const auto rival = LoadScores::_friendsDisplay.find(distance);
  if (rival == LoadScores::_friendsDisplay.end()) return;
  if (rival->second.id == kv::GameServices::current().localPlayer().id) return;
  buildMarker(std::to_string(static_cast<int>(PlayerController::totalDistanceTravelled)) + " miles",
              rival->second.userName);
}

}  // namespace game
