/*
 * Collects results as key and value strings in the order they are added, with a process-wide list
 * of reporters that each fill the same summary.
 */
#include "app/RunSummary.h"

#include <cstdio>

namespace kv::app {
namespace {
// Built on first use, so a reporter may register even during static initialization.
std::vector<RunSummary::Reporter>& reporters() {
  static std::vector<RunSummary::Reporter> all;
  return all;
}
}  // namespace

void RunSummary::addReporter(Reporter reporter) {
  reporters().push_back(std::move(reporter));
}

void RunSummary::runReporters(RunSummary& summary) {
  for (const Reporter& reporter : reporters()) reporter(summary);
}

void RunSummary::add(const std::string& key, const std::string& value) {
  lines_.emplace_back(key, value);
}

void RunSummary::add(const std::string& key, double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  lines_.emplace_back(key, text);
}

void RunSummary::add(const std::string& key, long long value) {
  lines_.emplace_back(key, std::to_string(value));
}

void RunSummary::note(const std::string& text) {
  lines_.emplace_back(std::string(), text);
}

// An empty key marks a note: {"", "x"} prints "# x", while {"kills", "3"} prints "kills: 3".
std::string RunSummary::text() const {
  std::string out;
  for (const auto& [key, value] : lines_) out += (key.empty() ? "# " : key + ": ") + value + "\n";
  return out;
}

}  // namespace kv::app
