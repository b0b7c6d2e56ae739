#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {

// Speed lines: while the ship boosts, thin glowing streaks rush past from the right edge of the
// view to the left, far faster than the stage, just under the ship so that they never cover
// it; the speed burst sends them longer and faster, and warm ones of `burstStreakTemplate` with
// them. When the speed ends no new streak comes and those under way fly off the screen. The
// streaks are copies made once at the start and reused, and the object rides on "Camera" so
// they keep to the view whatever the camera does.
class BoostStreaks : public kv::Behaviour {
  KV_BEHAVIOUR(BoostStreaks)
 public:
  std::string streakTemplate = "Effects/SpeedStreak";
  std::string burstStreakTemplate = "Effects/BurstStreak";
  // The burst sends the boost's streaks and warm ones of its own with them, burstCount in all.
  int boostCount = 10;
  int burstCount = 16;
  // In world units a second, across the view.
  float boostSpeed = 60.0f;
  float burstSpeed = 95.0f;
  float minLength = 2.0f;
  float maxLength = 5.0f;
  float burstLengthScale = 1.5f;
  float minThickness = 0.2f;
  float maxThickness = 0.38f;
  // Under the ship's level, so the hull is drawn over the streaks.
  float belowShip = 0.6f;

  static void describe(kv::FieldList& fields);

  enum class Speed { None, Boost, Burst };
  // What the streaks show now: the burst wins over a boost.
  Speed speed() const { return speed_; }
  int streaksUnderWay() const;

 private:
  struct Streak {
    kv::Ref<kv::SceneObject> object;
    float x = 0.0f;
    float length = 0.0f;
    float speed = 0.0f;
  };

  void start() override;
  void update() override;
  Speed shipSpeed();
  int wanted() const;
  // Puts `streak` on its way at `x` (view units from the centre) on a random line of the view.
  void launch(Streak& streak, float x);
  float depthBelowShip(float x, float y) const;
  float random(float low, float high);

  std::vector<Streak> streaks_;
  kv::Ref<kv::SceneObject> ship_;
  Speed speed_ = Speed::None;
  float halfWidth_ = 0.0f;
  float halfHeight_ = 0.0f;
  // The streaks' own sequence: they never draw from the game's random source, which replays
  // and the spawning depend on.
  std::minstd_rand random_{1};
};

}  // namespace game
