/*
 * Sends log lines to one replaceable sink held for the whole process, with a switch, on at first,
 * that drops debug lines before they reach it.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace kv::log {
namespace {

void writeToStderr(Level level, std::string_view line) {
  // A string_view need not end in a null character, so its length is passed along.
  std::fprintf(stderr, "%s %.*s\n", level == Level::Error ? "[error]" : "[debug]",
               static_cast<int>(line.size()), line.data());
}

Sink& currentSink() {
  static Sink sink = writeToStderr;
  return sink;
}

bool& debugFlag() {
  static bool enabled = true;
  return enabled;
}

}  // namespace

void debug(std::string_view line) {
  if (debugFlag()) currentSink()(Level::Debug, line);
}

void error(std::string_view line) {
  currentSink()(Level::Error, line);
}

Sink setSink(Sink sink) {
  Sink previous = std::move(currentSink());
  // An empty sink brings back stderr, so the stored sink stays callable.
  currentSink() = sink ? std::move(sink) : Sink(writeToStderr);
  return previous;
}

void setDebugEnabled(bool enabled) {
  debugFlag() = enabled;
}
bool debugEnabled() {
  return debugFlag();
}

}  // namespace kv::log
