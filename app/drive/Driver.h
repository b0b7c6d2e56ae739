#pragma once

#include <ostream>
#include <string_view>

#include "app/drive/Script.h"
#include "app/drive/Step.h"

namespace kv::app::drive {

// Runs a script against the running game, one line of transcript a step:
//   ok 7 tap "PlayButton"
//   not ok 9 expect scene "Equip": loaded scenes are "Level 1-1", "Pause"
// The game's loop calls beforeFrame() before each frame; from the second frame on, the steps
// due then run in order until one needs a frame to pass. The script is over when every step
// held or one failed.
class Driver {
 public:
  Driver(Script script, std::ostream& transcript);

  // False once the script is over: the loop runs no more frames.
  bool beforeFrame(DriveContext& context);
  // The game stopped before the script was over (its window was closed): the step on its turn
  // fails with `why`.
  void stopped(std::string_view why);

  bool over() const { return failed_ || next_ == script_.steps.size(); }
  // 0 when every step held, 1 when one failed.
  int exitStatus() const { return failed_ ? 1 : 0; }

 private:
  void report(bool held, std::string_view why);

  Script script_;
  std::ostream& transcript_;
  std::size_t next_ = 0;
  bool started_ = false;
  bool failed_ = false;
};

}  // namespace kv::app::drive
