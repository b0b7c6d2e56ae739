#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;
struct redisReply;

namespace services::server {

// Redis could not be reached, a connection broke, or Redis answered a command with an error.
// Handlers turn it into "service unavailable"; nothing half-done is reported as success.
struct RedisError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One reply, owned. Reading a reply as the wrong type throws RedisError.
class RedisReply {
 public:
  explicit RedisReply(redisReply* reply);
  RedisReply(RedisReply&& other) noexcept;
  RedisReply& operator=(RedisReply&& other) noexcept;
  ~RedisReply();

  bool isNil() const;
  std::int64_t integer() const;
  // A bulk or status string.
  std::string text() const;
  // A string, or nothing for nil.
  std::optional<std::string> optionalText() const;
  std::size_t size() const;  // elements of an array reply
  std::string textAt(std::size_t index) const;
  std::optional<std::string> optionalTextAt(std::size_t index) const;

 private:
  redisReply* reply_;
};

struct RedisAddress {
  std::string host = "127.0.0.1";
  int port = 6379;
};

// One connection to Redis, used by one thread at a time. Arguments go to Redis as they are
// (binary-safe); nothing is ever spliced into a command text.
class RedisConnection {
 public:
  static std::unique_ptr<RedisConnection> connect(const RedisAddress& address,
                                                  std::chrono::milliseconds timeout);
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  RedisReply command(const std::vector<std::string_view>& arguments);
  // Pipelining: queue several commands, then read their replies in order.
  void append(const std::vector<std::string_view>& arguments);
  RedisReply next();

  // False once an I/O error has left the connection unusable.
  bool healthy() const;

 private:
  explicit RedisConnection(redisContext* context);
  [[noreturn]] void fail(const char* action);

  redisContext* context_;
  int pending_ = 0;
};

// Connections shared by the service's request threads: each request leases one for its
// duration. A broken connection is dropped rather than handed back; the next lease dials anew.
// One that sat idle for a while is checked first, so a restarted Redis costs no request.
class RedisPool {
 public:
  explicit RedisPool(RedisAddress address,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

  class Lease {
   public:
    Lease(RedisPool& pool, std::unique_ptr<RedisConnection> connection);
    Lease(Lease&&) = default;
    ~Lease();
    RedisConnection* operator->() { return connection_.get(); }
    RedisConnection& operator*() { return *connection_; }

   private:
    RedisPool* pool_;
    std::unique_ptr<RedisConnection> connection_;
  };

  // Throws RedisError when Redis cannot be reached.
  Lease lease();
  const RedisAddress& address() const { return address_; }

 private:
  void giveBack(std::unique_ptr<RedisConnection> connection);

  RedisAddress address_;
  std::chrono::milliseconds timeout_;
  std::mutex mutex_;
  struct Idle {
    std::unique_ptr<RedisConnection> connection;
    std::chrono::steady_clock::time_point since;
  };
  std::vector<Idle> idle_;
};

}  // namespace services::server
