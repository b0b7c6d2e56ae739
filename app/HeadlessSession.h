#pragma once

#include "app/FormationWatch.h"
#include "app/HeadlessRun.h"
#include "app/RunSummary.h"
#include "app/SectorJump.h"
#include "app/SessionTally.h"
#include "app/autopilot/Autopilot.h"
#include "app/replay/ReplayRecorder.h"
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

  // Loads the start scene and, when the options ask for it, starts recording the session;
  // false, with the reason printed, when either cannot be done.
  bool loadStartScene();
  // One frame: the pilot's fingers (when it flies), the engine's frame, then the tally.
  void frame();
  // Ends the recording, if there is one; false, with the reason printed, when the replay
  // could not all be written.
  bool finishRecording();
  // The replay being written; null when the session is not recorded.
  ReplayRecorder* recorder() { return recorder_.get(); }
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
  std::unique_ptr<ReplayRecorder> recorder_;
  long long frames_ = 0;
};

}  // namespace kv::app
