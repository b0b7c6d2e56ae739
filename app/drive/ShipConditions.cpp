/*
 * Two conditions a script can expect or wait for: the ship's flight speed, and a spawning director
 * that has made something. Each looks its object up afresh in the world at every call and keeps no
 * pointer to it, so a change of scene cannot leave one dangling. The answer is nothing when the
 * condition is met, else the reason why not.
 */
#include "app/drive/ShipConditions.h"

#include <cmath>

#include "app/drive/ScriptTokens.h"
#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/common/Tags.h"
#include "game/enemies/MasterEnemyCreator.h"
#include "game/run/FindShipController.h"
#include "game/run/PlayerController.h"

namespace kv::app::drive {
namespace {

class FlightSpeedCondition final : public Condition {
 public:
  explicit FlightSpeedCondition(double speed) : speed_(speed) {}

  std::optional<std::string> unmet(DriveContext& context) const override {
    const game::PlayerController* ship = game::findShipController(context.engine.world());
    if (!ship) return std::string("there is no ship");
    // The speed is a float: 0.1 widens to about 0.1000000015, not the double 0.1 of the script,
    // hence the tolerance of 0.001.
    if (std::abs(static_cast<double>(ship->flightSpeed) - speed_) <= 1e-3) return std::nullopt;
    return "the ship flies at " + numberText(ship->flightSpeed);
  }

 private:
  double speed_;
};

class SpawningCondition final : public Condition {
 public:
  std::optional<std::string> unmet(DriveContext& context) const override {
    const SceneObject* director = context.engine.world().find(game::names::MasterEnemyCreator);
    if (!director) return quotedText(game::names::MasterEnemyCreator.view()) + " is not active";
    const auto* spawning = director->getComponent<game::MasterEnemyCreator>();
    // A director object that lacks the component is reported as switched off too.
    if (!spawning || !spawning->enabled()) return std::string("the director is switched off");
    if (!spawning->spawned) return std::string("the director has made nothing yet");
    return std::nullopt;
  }
};

}  // namespace

ConditionPtr readFlightSpeed(StepArguments& words) {
  return std::make_unique<FlightSpeedCondition>(words.numberIn("X", 0.0, 1000.0));
}

ConditionPtr readSpawning(StepArguments&) {
  return std::make_unique<SpawningCondition>();
}

}  // namespace kv::app::drive
