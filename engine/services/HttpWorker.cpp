/*
 * Runs queued HTTP requests one by one on a single worker thread. send() adds a job under the
 * mutex and wakes run(), which takes the oldest, has perform() do the blocking transfer, and posts
 * the callback with its response to the main-thread queue. The stopping flag ends both the wait
 * for work and a transfer under way, so destruction need not sit out the timeout.
 */
#include "engine/services/HttpWorker.h"

#include <curl/curl.h>

#include <memory>

#include "engine/services/CurlLibrary.h"

namespace kv {
namespace {

// Called once for each piece of the body that arrives, so it appends. Returning any other count
// than the one offered would make libcurl fail the transfer.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

// Asked by libcurl as the transfer goes; non-zero aborts it (the worker is shutting down).
int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

HttpWorker::HttpWorker(MainThreadQueue& replies, std::chrono::milliseconds timeout)
    : replies_(replies), timeout_(timeout) {
  // Done before the thread exists, so libcurl's global setup runs on the constructing thread.
  curlLibraryReady();
  thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
  {
    // Setting the flag under the mutex keeps the worker from missing the wake-up between testing
    // its condition and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void HttpWorker::send(HttpRequest request, Done done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(request), std::move(done)});
  }
  wake_.notify_one();
}

void HttpWorker::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // The lock is released by now, so send() does not wait behind a slow transfer.
    auto response = std::make_shared<HttpResponse>(perform(job.request));
    if (stopping_) return;
    replies_.post([done = std::move(job.done), response] {
      if (done) done(*response);
    });
  }
}

HttpResponse HttpWorker::perform(const HttpRequest& request) {
  HttpResponse response;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    response.error = "libcurl could not start a request";
    return response;
  }
  CURL* handle = curl.get();
  curl_slist* headers = nullptr;
  for (const std::string& header : request.headers)
    headers = curl_slist_append(headers, header.c_str());
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers,
                                                                         curl_slist_free_all);
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.method != "GET") {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  }
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);
  // Progress reports are off by default; without this libcurl would not call abortWhenStopping.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &stopping_);
  const CURLcode result = curl_easy_perform(handle);
  // Part of a body may have arrived before the failure; it is dropped, and status stays 0.
  if (result != CURLE_OK) {
    response.error = curl_easy_strerror(result);
    response.body.clear();
    return response;
  }
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

}  // namespace kv
