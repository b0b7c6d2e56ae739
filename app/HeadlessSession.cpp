/*
 * Plays a session on the virtual clock and gathers what happened in it. Construct it, call
 * loadStartScene, then frame repeatedly, and finishRecording at the end if a replay is written.
 * Each frame runs beforeFrame, the engine's step and afterFrame, and summary reads the state
 * reached so far.
 */
#include "app/HeadlessSession.h"

#include "app/StartScene.h"
#include "app/replay/StateHash.h"
#include "engine/core/Time.h"
#include "game/GameState.h"

namespace kv::app {
namespace {

// The process-wide game state is put back before the engine exists, so that nothing of an
// earlier session in this process (the boost tank, mode flags, ...) reaches this one.
const HeadlessRunOptions& withFreshGameState(const HeadlessRunOptions& options) {
  game::GameState::resetAll();
  return options;
}

// A screenshot or drawOffscreen is enough to make the engine draw; otherwise it gets no video
// output.
EngineOptions engineOptions(const HeadlessRunOptions& options) {
  EngineOptions engine = engineOptionsFor(options, ClockSource::Virtual,
                                          options.screenshot.empty() && !options.drawOffscreen
                                              ? VideoOutput::None
                                              : VideoOutput::Offscreen);
  engine.audioCapture = options.audioCapture;
  return engine;
}

}  // namespace

// Members are built in the order the class declares them: options_ has to stay ahead of engine_,
// since filling it resets the game state and the engine is made from it.
HeadlessSession::HeadlessSession(const HeadlessRunOptions& options)
    : options_(withFreshGameState(options)),
      engine_(engineOptions(options_)),
      pilot_(engine_, options_.autopilot),
      jump_(options_.startSector) {}

bool HeadlessSession::loadStartScene() {
  // The app:: prefix is needed because the member of the same name hides the free function.
  if (!app::loadStartScene(engine_.world(), options_.scene)) return false;
  if (options_.record.empty()) return true;
  // Recording starts once the scene is loaded and before the first frame.
  recorder_ = ReplayRecorder::start(options_, engine_);
  return recorder_ != nullptr;
}

bool HeadlessSession::finishRecording() {
  return !recorder_ || recorder_->finish();
}

void HeadlessSession::frame() {
  beforeFrame();
  engine_.step();
  afterFrame();
}

void HeadlessSession::beforeFrame() {
  // As a window's loop does, so that the game and the cameras agree on the screen.
  engine_.input().setScreenSize(engine_.render().screenSize());
  if (recorder_) recorder_->beforeFrame();
  pilot_.beforeFrame();
}

// Callers that step the engine themselves must still call this after each step, or the frame
// count, the recording and the tallies fall behind.
void HeadlessSession::afterFrame() {
  ++frames_;
  jump_.afterFrame(engine_.world());
  if (recorder_) recorder_->afterFrame();
  tally_.observe(engine_.world());
  formations_.observe(engine_.world(), Time::time());
}

RunSummary HeadlessSession::summary(double wallSeconds) {
  RunSummary summary;
  const World& world = engine_.world();
  // Game time follows from the frame count: at 1/90 s a frame, 2700 frames are 30 s, however long
  // they took to run.
  summary.add("seconds", static_cast<double>(frames_) * Engine::kVirtualFrameSeconds);
  summary.add("frames", frames_);
  summary.add("wall_seconds", wallSeconds, 3);
  summary.add("scene", world.activeScene() ? world.activeScene()->name().str() : "none");
  summary.add("objects", static_cast<long long>(world.objectCount()));
  RunSummary::runReporters(summary);
  if (options_.autopilot) pilot_.report(summary);
  tally_.report(summary);
  formations_.report(summary);
  // Null when no sound mix is being captured, and the audio lines are then left out.
  if (const AudioCaptureFile* capture = engine_.audio().capture()) {
    summary.add("audio_capture", capture->path().string());
    summary.add("audio_seconds",
                static_cast<double>(capture->frameCount()) / AudioClip::kSampleRate);
    summary.add("audio_peak", static_cast<double>(capture->peak()), 4);
    summary.add("audio_clipped_samples", static_cast<long long>(capture->clippedSamples()));
  }
  // Sums up the state reached, so that two runs can be compared by one line.
  summary.add("state_hash", hashState(world, engine_.playerData()).hex());
  return summary;
}

}  // namespace kv::app
