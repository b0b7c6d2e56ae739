#pragma once

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace kv::app {

// Where the game's log lines go while it runs: every line to kavorel.log in the player's data
// folder (the previous session's kept beside it as kavorel.log.1), and to the terminal only the
// errors, or every line with --log debug. So a player's terminal shows what went wrong, and the
// file what happened. Without a writable folder every line goes to the terminal, as before.
class LogFile {
 public:
  static constexpr const char* kFileName = "kavorel.log";

  LogFile(const std::filesystem::path& dataFolder, bool debugToTerminal);
  // Puts the previous sink back and closes the file.
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // The file lines go to; empty when none could be opened.
  const std::filesystem::path& path() const { return path_; }

 private:
  void write(log::Level level, std::string_view line);

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  bool debugToTerminal_;
  log::Sink previous_;
};

}  // namespace kv::app
