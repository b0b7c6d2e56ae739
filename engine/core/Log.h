#pragma once

#include <functional>
#include <string>
#include <string_view>

// Single-line diagnostics. The game uses two levels only: debug and error.
namespace kv::log {

enum class Level { Debug, Error };

void debug(std::string_view line);
void error(std::string_view line);

// Receives every line. The default sink writes to stderr; tests install their own
// to read what was logged. Returns the previous sink.
using Sink = std::function<void(Level, std::string_view)>;
Sink setSink(Sink sink);

// Debug lines are dropped unless enabled (errors always pass).
void setDebugEnabled(bool enabled);
bool debugEnabled();

}  // namespace kv::log
