#pragma once

#include <memory>
#include <string>

#include "services/server/Redis.h"

namespace httplib {
class Server;
}

namespace services::server {

class HttpApi;

struct ServiceOptions {
  RedisAddress redis;
  std::string listenHost = "127.0.0.1";
  int listenPort = 8090;  // 0: any free port
  // Where players reach the service, for the addresses of shared runs; empty: the listen address.
  std::string publicUrl;
  int requestsPerMinute = 120;
  // Connections served at once; more wait their turn.
  int threads = 64;
};

// The leaderboard service: the HTTP API on its listening socket, state in Redis.
class Service {
 public:
  explicit Service(ServiceOptions options);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Binds the listening socket; the port bound (useful with port 0), or -1 when it cannot.
  int bind();
  // Serves until stop() (from another thread or a signal watcher).
  void run();
  void stop();

 private:
  ServiceOptions options_;
  RedisPool redis_;
  std::unique_ptr<HttpApi> api_;
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace services::server
