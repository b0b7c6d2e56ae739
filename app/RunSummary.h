#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kv::app {

// The "key: value" lines a headless run prints at its end, and "# ..." notes that say how to
// read them. Parts of the program that have something to report register a reporter once;
// reporters run in registration order.
class RunSummary {
 public:
  using Reporter = std::function<void(RunSummary&)>;

  static void addReporter(Reporter reporter);
  static void runReporters(RunSummary& summary);

  void add(const std::string& key, const std::string& value);
  void add(const std::string& key, double value, int decimals = 2);
  void add(const std::string& key, long long value);
  // A line that explains the values around it; its key is empty.
  void note(const std::string& text);
  const std::vector<std::pair<std::string, std::string>>& lines() const { return lines_; }
  std::string text() const;

 private:
  std::vector<std::pair<std::string, std::string>> lines_;
};

}  // namespace kv::app
