#pragma once

#include <string>
#include <vector>

namespace kv {

// Problems found while loading data, each "file: json.path: message". Loading goes on past a
// problem (the field keeps its default, the object is skipped) so that one run reports them
// all; the validator turns any problem into a failure.
class AssetErrors {
 public:
  void add(std::string line);
  const std::vector<std::string>& lines() const { return lines_; }
  bool empty() const { return lines_.empty(); }
  void clear() { lines_.clear(); }
  // Lines are also logged as errors unless collecting quietly (the validator prints its own).
  void setLogging(bool logging) { logging_ = logging; }

 private:
  std::vector<std::string> lines_;
  bool logging_ = true;
};

}  // namespace kv
