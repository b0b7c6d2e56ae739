#pragma once

#include <string>
#include <string_view>

namespace kv {

// A key or item id as it appears in log lines and messages: "like this".
inline std::string inQuotes(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '"').append(text).append(1, '"');
  return quoted;
}

}  // namespace kv
