#include "app/StopOnSignal.h"

#include <csignal>

namespace kv::app {
namespace {

// The one thing a handler may touch. Reset by each StopOnSignal.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void askToStop(int signal) {
  gStopSignal = signal;
}

}  // namespace

StopOnSignal::StopOnSignal() {
  gStopSignal = 0;
  struct sigaction asking {};
  asking.sa_handler = askToStop;
  sigemptyset(&asking.sa_mask);
  // The handler is used once: a second signal, when the stop takes too long, ends the process.
  asking.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &asking, &previousInterrupt_);
  sigaction(SIGTERM, &asking, &previousTerminate_);
}

StopOnSignal::~StopOnSignal() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
}

int StopOnSignal::signal() const {
  return gStopSignal;
}

const char* StopOnSignal::signalName() const {
  return gStopSignal == SIGINT ? "SIGINT" : "SIGTERM";
}

}  // namespace kv::app
