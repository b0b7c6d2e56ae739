/*
 * Takes over the program's log for one object's lifetime. The constructor opens the file and
 * installs a sink that passes each line to write(). That method picks the destinations from the
 * line's level and debugToTerminal_.
 */
#include "app/LogFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace kv::app {
namespace {

const char* tagOf(log::Level level) {
  return level == log::Level::Error ? "[error]" : "[debug]";
}

}  // namespace

LogFile::LogFile(const std::filesystem::path& dataFolder, bool debugToTerminal)
    : debugToTerminal_(debugToTerminal) {
  const std::filesystem::path path = dataFolder / kFileName;
  std::error_code ignored;
  // Must come before the open, whose "w" mode empties an existing file. A failed rename, as when
  // there is no earlier log, is ignored.
  std::filesystem::rename(path, dataFolder / (std::string(kFileName) + ".1"), ignored);
  file_ = std::fopen(path.c_str(), "w");
  if (file_) {
    path_ = path;
  } else {
    std::fprintf(stderr, "[error] the log file %s cannot be written (%s); logging here instead\n",
                 path.c_str(), std::strerror(errno));
    debugToTerminal_ = true;
  }
  log::setDebugEnabled(true);
  previous_ = log::setSink([this](log::Level level, std::string_view line) { write(level, line); });
}

LogFile::~LogFile() {
  // The sink holds a pointer to this object, so it is replaced before the file closes and the
  // object goes.
  log::setSink(std::move(previous_));
  if (file_) std::fclose(file_);
}

void LogFile::write(log::Level level, std::string_view line) {
  const int length = static_cast<int>(line.size());
  if (file_) {
    std::fprintf(file_, "%s %.*s\n", tagOf(level), length, line.data());
    // Flushed line by line: the end of the file is what a crash leaves to read.
    std::fflush(file_);
  }
  if (level == log::Level::Error || debugToTerminal_) {
    std::fprintf(stderr, "%s %.*s\n", tagOf(level), length, line.data());
  }
}

}  // namespace kv::app
