#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/MainThreadQueue.h"

namespace kv {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
};

struct HttpResponse {
  long status = 0;  // 0 when no answer came (refused, unreachable, timed out)
  std::string body;
  std::string error;  // why no answer came
  bool ok() const { return status >= 200 && status < 300; }
};

// Sends HTTP requests one after another on a thread of its own (libcurl) and hands each answer
// to the main thread through `replies`. A request takes at most `timeout` (connecting at most
// 5 s of it), so a stalled service fails like a refused one. Destroying the worker abandons
// what is queued and cuts short the request under way; their callbacks never run.
class HttpWorker {
 public:
  using Done = std::function<void(const HttpResponse&)>;

  explicit HttpWorker(MainThreadQueue& replies,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  void send(HttpRequest request, Done done);

 private:
  struct Job {
    HttpRequest request;
    Done done;
  };
  void run();
  HttpResponse perform(const HttpRequest& request);

  MainThreadQueue& replies_;
  std::chrono::milliseconds timeout_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace kv
