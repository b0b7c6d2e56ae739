#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace kv {

// The connectivity probe: one synchronous HTTP GET. Callers treat empty text as "no internet"
// and anything else as "online", so every failure (no network, unknown host, refused, timeout,
// a status outside 200..298, redirects included) is empty text, never an exception.
class HttpProbe {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{5000};
  static constexpr std::size_t kBodyBufferSize = 80;

  explicit HttpProbe(std::chrono::milliseconds timeout = kDefaultTimeout);

  // On a status from 200 to 298, the start of the body read once into an 80-character buffer:
  // always 80 characters, the ones the body did not fill being NUL. Otherwise empty.
  std::string getHtmlFromUri(const std::string& url) const;

 private:
  std::chrono::milliseconds timeout_;
};

}  // namespace kv
