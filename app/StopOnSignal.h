#pragma once

#include <signal.h>

namespace kv::app {

// While one lives, SIGINT and SIGTERM ask the loop that looks at it to stop after the frame in
// progress, so that the session closes as a normal quit does (hooks, saves, the summary) rather
// than ending on the spot. A second signal ends the process as usual.
class StopOnSignal {
 public:
  StopOnSignal();
  ~StopOnSignal();
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

  // The signal that asked to stop, or 0.
  int signal() const;
  // How a shell reports a process ended by that signal: 128 + its number (130, 143).
  int exitStatus() const { return 128 + signal(); }
  // "SIGINT" or "SIGTERM".
  const char* signalName() const;

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

}  // namespace kv::app
