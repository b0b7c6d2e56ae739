#include "engine/render/gl/GlPassTimer.h"

#include "engine/render/gl/GlFunctions.h"

namespace kv::render {

GlPassTimer::~GlPassTimer() {
  for (Frame& frame : frames_) {
    if (!frame.queries.empty()) {
      gl.DeleteQueries(static_cast<GLsizei>(frame.queries.size()), frame.queries.data());
    }
  }
}

void GlPassTimer::init() {
  enabled_ = gl.hasTimerQueries;
}

bool GlPassTimer::collect(const Frame& frame) {
  if (frame.used == 0) return false;
  GLuint available = 0;
  gl.GetQueryObjectuiv(frame.queries[frame.used - 1], GL_QUERY_RESULT_AVAILABLE, &available);
  if (!available) return false;
  std::array<float, kRenderPassCount> ms{};
  for (std::size_t i = 0; i < frame.used; ++i) {
    GLuint64 nanoseconds = 0;
    gl.GetQueryObjectui64v(frame.queries[i], GL_QUERY_RESULT, &nanoseconds);
    // A pass of a second or more is a timestamp the driver lost (the very first query of a
    // context comes back measured from zero on llvmpipe), not a measurement.
    if (nanoseconds >= 1'000'000'000u) return false;
    ms[static_cast<std::size_t>(frame.passes[i])] +=
        static_cast<float>(static_cast<double>(nanoseconds) * 1e-6);
  }
  latestMs_ = ms;
  timed_ = true;
  return true;
}

void GlPassTimer::report(RenderStats& stats) const {
  stats.gpuMs = latestMs_;
  stats.gpuTimed = timed_;
}

bool GlPassTimer::beginFrame() {
  if (!enabled_) return false;
  current_ = (current_ + 1) % frames_.size();
  Frame& frame = frames_[current_];
  const bool fresh = collect(frame);
  // Not yet available after this many frames means the driver is far behind: the timings are
  // given up rather than waited for.
  frame.used = 0;
  return fresh;
}

void GlPassTimer::begin(RenderPass pass) {
  if (!enabled_ || open_) return;
  Frame& frame = frames_[current_];
  if (frame.used == frame.queries.size()) {
    frame.queries.push_back(0);
    gl.GenQueries(1, &frame.queries.back());
    frame.passes.push_back(pass);
  }
  frame.passes[frame.used] = pass;
  gl.BeginQuery(GL_TIME_ELAPSED, frame.queries[frame.used]);
  ++frame.used;
  open_ = true;
}

void GlPassTimer::end() {
  if (!open_) return;
  gl.EndQuery(GL_TIME_ELAPSED);
  open_ = false;
}

}  // namespace kv::render
