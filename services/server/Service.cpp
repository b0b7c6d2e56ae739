#include "services/server/Service.h"

#include <httplib.h>

#include "services/server/HttpApi.h"

namespace services::server {

Service::Service(ServiceOptions options)
    : options_(std::move(options)),
      redis_(options_.redis),
      http_(std::make_unique<httplib::Server>()) {
  const int threads = options_.threads;
  http_->new_task_queue = [threads] {
    return new httplib::ThreadPool(static_cast<size_t>(threads));
  };
  // Replies go out as soon as they are written: with Nagle's delay a small reply written in two
  // parts waits for the client's delayed acknowledgement (tens of milliseconds).
  http_->set_tcp_nodelay(true);
  // A game keeps its connection for the launch's handful of requests and more.
  http_->set_keep_alive_max_count(100);
}

Service::~Service() {
  stop();
}

int Service::bind() {
  const int port =
      options_.listenPort == 0
          ? http_->bind_to_any_port(options_.listenHost)
          : (http_->bind_to_port(options_.listenHost, options_.listenPort) ? options_.listenPort
                                                                           : -1);
  if (port <= 0) return -1;
  std::string publicUrl = options_.publicUrl;
  if (publicUrl.empty()) publicUrl = "http://" + options_.listenHost + ":" + std::to_string(port);
  while (!publicUrl.empty() && publicUrl.back() == '/') publicUrl.pop_back();
  api_ = std::make_unique<HttpApi>(redis_, publicUrl, options_.requestsPerMinute);
  api_->install(*http_);
  return port;
}

void Service::run() {
  http_->listen_after_bind();
}

void Service::stop() {
  if (http_) http_->stop();
}

}  // namespace services::server
