#include "engine/services/HttpProbe.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/services/CurlLibrary.h"

namespace kv {
namespace {

constexpr long kFirstOnlineStatus = 200;
constexpr long kLastOnlineStatus = 298;

struct BodyBuffer {
  char bytes[HttpProbe::kBodyBufferSize] = {};
  std::size_t filled = 0;
};

// Takes body bytes until the buffer is full, then stops the transfer: the probe has its answer
// and need not download the rest of the page.
std::size_t takeBody(char* data, std::size_t size, std::size_t count, void* context) {
  auto& buffer = *static_cast<BodyBuffer*>(context);
  const std::size_t offered = size * count;
  const std::size_t taken = std::min(offered, HttpProbe::kBodyBufferSize - buffer.filled);
  std::memcpy(buffer.bytes + buffer.filled, data, taken);
  buffer.filled += taken;
  return buffer.filled == HttpProbe::kBodyBufferSize ? 0 : offered;
}

struct EasyHandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

HttpProbe::HttpProbe(std::chrono::milliseconds timeout) : timeout_(timeout) {}

std::string HttpProbe::getHtmlFromUri(const std::string& url) const {
  if (!curlLibraryReady()) return {};
  const std::unique_ptr<CURL, EasyHandleDeleter> handle(curl_easy_init());
  if (!handle) return {};

  BodyBuffer body;
  const long timeoutMs = static_cast<long>(timeout_.count());
  CURL* curl = handle.get();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // The address comes from configuration; it may only ever make a web request.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Timeouts without signals, which the game's main thread must not receive.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

  const CURLcode result = curl_easy_perform(curl);
  const bool stoppedWithFullBuffer = result == CURLE_WRITE_ERROR && body.filled == kBodyBufferSize;
  if (result != CURLE_OK && !stoppedWithFullBuffer) return {};

  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < kFirstOnlineStatus || status > kLastOnlineStatus) return {};
  return std::string(body.bytes, kBodyBufferSize);
}

}  // namespace kv
