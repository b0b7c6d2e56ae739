#pragma once

#include <string_view>

namespace kv {
class World;
}

namespace game {

// Playing the first-run guide again, for a player who asks for it ("How to play", or the
// command line at launch). The launch counts the guide as seen, so a replay marks it unseen and
// starts a run, which then shows it; the guide's hand-over marks it seen again.
class GuideReplay {
 public:
  // The configured value that asks for the guide once the game has started (the command line
  // sets it for the session).
  static constexpr std::string_view kConfigKey = "guideAtStart";

  // The guide counts as not seen, and the game scene is loaded again alone: a run.
  static void replay(kv::World& world);
  // Whether the configuration asks for the guide at start and nobody has taken that request
  // yet; true at most once a process.
  static bool takeStartRequest();

  static void resetStatics() { startRequestTaken_ = false; }

 private:
  static inline bool startRequestTaken_ = false;
};

}  // namespace game
