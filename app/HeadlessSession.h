#pragma once

#include "app/FormationWatch.h"
#include "app/HeadlessRun.h"
#include "app/RunSummary.h"
#include "app/SectorJump.h"
#include "app/SessionTally.h"
#include "app/autopilot/Autopilot.h"
#include "engine/Engine.h"

namespace kv::app {

// The game on the virtual clock, as a headless run plays it: the engine (drawing offscreen only
// when a screenshot is wanted), the scripted player when asked for, the session's tally and the
// watch on formations that never finish their entry.
// Each session starts from the game state of a fresh process, so that sessions run one after
// another in one process (tests, benchmarks) repeat exactly.
class HeadlessSession {
 public:
  explicit HeadlessSession(const HeadlessRunOptions& options);

  // Loads the start scene; false, with the reason printed, when it cannot.
  bool loadStartScene();
  // One frame: the pilot's fingers (when it flies), the engine's frame, then the tally.
  void frame();
  // The parts of frame(), for callers that time the engine's frame alone.
  void beforeFrame();
  void afterFrame();

  // What happened so far, with `wallSeconds` as the time it took.
  RunSummary summary(double wallSeconds);

  Engine& engine() { return engine_; }
  // Flies when the options ask for it; a driver script switches it on and off.
  Autopilot& pilot() { return pilot_; }
  long long frames() const { return frames_; }

 private:
  HeadlessRunOptions options_;
  Engine engine_;
  Autopilot pilot_;
  SessionTally tally_;
  FormationWatch formations_;
  SectorJump jump_;
  long long frames_ = 0;
};

}  // namespace kv::app
