/*
 * Starts a private Redis, then the service, then a thread that serves requests until the
 * destructor stops it. Tests reach it through client() or url(), and createPlayer() returns
 * credentials whose headers() authorise later requests.
 */
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

#include "services/protocol/Messages.h"
#include "services/protocol/Paths.h"
#include "services/server/LocalRedis.h"
#include "services/server/Service.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::test {

// A player of the local service: the id and token it handed out.
struct ServicePlayer {
  std::string id;
  std::string token;
  std::string inviteCode;
  httplib::Headers headers() const {
    return {{"Authorization", services::protocol::paths::authorization(id, token)}};
  }
};

// The leaderboard service on a free loopback port, against a private redis-server of its own,
// both stopped when the object goes.
class LocalService {
 public:
  explicit LocalService(int requestsPerMinute = 10000, bool appendOnly = false)
      : redis_({scratch_.path(), appendOnly}) {
    services::server::ServiceOptions options;
    options.redis = redis_.address();
    // Port 0 asks the system for a free port; bind() returns the one it got.
    options.listenPort = 0;
    options.requestsPerMinute = requestsPerMinute;
    options.threads = 8;
    service_ = std::make_unique<services::server::Service>(options);
    // Binding before the thread starts means port_ is set before a test can use it, and a failure
    // throws while there is no thread to join.
    port_ = service_->bind();
    if (port_ <= 0) throw std::runtime_error("the local service could not bind");
    thread_ = std::thread([this] { service_->run(); });
  }
  ~LocalService() {
    // run() must be told to end first, or join() would wait on it forever.
    service_->stop();
    thread_.join();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  httplib::Client client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(5, 0);
    return client;
  }
  services::server::LocalRedis& redis() { return redis_; }

  ServicePlayer createPlayer(const std::string& name = {}) const {
    auto result = client().Post(
        std::string(services::protocol::paths::kPlayers),
        services::protocol::encode(services::protocol::NewPlayerRequest{name}), "application/json");
    // An httplib result is false when no response arrived, so it is tested before the status.
    if (!result || result->status != 201) throw std::runtime_error("cannot create a player");
    const auto reply = services::protocol::decode<services::protocol::NewPlayerReply>(result->body);
    return {reply.value->account.id, reply.value->token, reply.value->account.inviteCode};
  }

 private:
  // Order matters: redis_ is built from the folder's path, and destruction runs in reverse, so the
  // service goes before Redis and the folder goes last.
  ScratchDirectory scratch_;
  services::server::LocalRedis redis_;
  std::unique_ptr<services::server::Service> service_;
  int port_ = -1;
  std::thread thread_;
};

}  // namespace kv::test
