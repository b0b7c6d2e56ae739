#pragma once

#include <sys/types.h>

#include <filesystem>

#include "services/server/Redis.h"

namespace services::server {

// A private redis-server on a free loopback port, with its files in `folder`, stopped when this
// goes. The tests and the load tool run the service against one; nothing else reaches it.
class LocalRedis {
 public:
  struct Options {
    std::filesystem::path folder;
    // Append-only persistence, synced every second, as the service runs in production.
    bool appendOnly = false;
  };

  // Throws std::runtime_error when redis-server cannot be started.
  explicit LocalRedis(Options options);
  ~LocalRedis();
  LocalRedis(const LocalRedis&) = delete;
  LocalRedis& operator=(const LocalRedis&) = delete;

  const RedisAddress& address() const { return address_; }
  // Kills the server without warning, as a crash would, and leaves it down.
  void crash();
  // Starts it again on the same port and files: it keeps what its append-only file holds.
  void startAgain();

 private:
  bool start(int port);
  void stop(int signal);

  Options options_;
  RedisAddress address_;
  pid_t pid_ = -1;
};

}  // namespace services::server
