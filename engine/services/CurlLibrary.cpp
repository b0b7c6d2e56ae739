/*
 * Starts libcurl on the first call and remembers the outcome, so later callers get the same
 * answer, a failure included, without a retry.
 */
#include "engine/services/CurlLibrary.h"

#include <curl/curl.h>

#include <string>

#include "engine/core/Log.h"

namespace kv {

bool curlLibraryReady() {
  static const bool ready = [] {
    const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
      log::error(std::string("The HTTP library cannot start: ") + curl_easy_strerror(result));
    }
    return result == CURLE_OK;
  }();
  return ready;
}

}  // namespace kv
