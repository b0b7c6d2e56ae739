/*
 * Wraps hiredis so that replies, connections and leases free themselves and failures surface as
 * RedisError. A request leases a connection from the pool, sends commands singly or queues several
 * and reads the replies in order, and the lease's destructor decides whether the connection goes
 * back. That decision rests on the hiredis error flag and the count of unread replies, so a caller
 * that leaves early through an exception cannot pass its leftover replies to the next borrower.
 */
#include "services/server/Redis.h"

#include <hiredis/hiredis.h>

#include <utility>

namespace services::server {

// Takes ownership of the reply. An error reply is freed here because the destructor does not run
// for an object whose constructor throws, and its text is copied out first.
RedisReply::RedisReply(redisReply* reply) : reply_(reply) {
  if (!reply_) throw RedisError("Redis gave no reply");
  if (reply_->type == REDIS_REPLY_ERROR) {
    std::string message(reply_->str, reply_->len);
    freeReplyObject(reply_);
    reply_ = nullptr;
    throw RedisError("Redis refused a command: " + message);
  }
}

RedisReply::RedisReply(RedisReply&& other) noexcept
    : reply_(std::exchange(other.reply_, nullptr)) {}

// Swapping hands the old reply to `other`, whose destructor frees it.
RedisReply& RedisReply::operator=(RedisReply&& other) noexcept {
  std::swap(reply_, other.reply_);
  return *this;
}

RedisReply::~RedisReply() {
  if (reply_) freeReplyObject(reply_);
}

// Like the other readers, this dereferences the reply, so it must not be called on a moved-from
// object.
bool RedisReply::isNil() const {
  return reply_->type == REDIS_REPLY_NIL;
}

std::int64_t RedisReply::integer() const {
  if (reply_->type != REDIS_REPLY_INTEGER) throw RedisError("Redis reply is not an integer");
  return reply_->integer;
}

namespace {

// Nil becomes nullopt, while integers and arrays throw. The explicit length keeps zero bytes
// inside binary values such as pictures.
std::optional<std::string> textOf(const redisReply* reply) {
  if (reply->type == REDIS_REPLY_NIL) return std::nullopt;
  if (reply->type != REDIS_REPLY_STRING && reply->type != REDIS_REPLY_STATUS) {
    throw RedisError("Redis reply is not a string");
  }
  return std::string(reply->str, reply->len);
}

}  // namespace

std::string RedisReply::text() const {
  auto value = textOf(reply_);
  if (!value) throw RedisError("Redis reply is nil where a value was expected");
  return *value;
}

std::optional<std::string> RedisReply::optionalText() const {
  return textOf(reply_);
}

// Nil counts as an empty array, so reading any element of a nil reply throws as too short.
std::size_t RedisReply::size() const {
  if (reply_->type == REDIS_REPLY_NIL) return 0;
  if (reply_->type != REDIS_REPLY_ARRAY) throw RedisError("Redis reply is not an array");
  return reply_->elements;
}

std::string RedisReply::textAt(std::size_t index) const {
  auto value = optionalTextAt(index);
  if (!value) throw RedisError("Redis array holds nil where a value was expected");
  return *value;
}

std::optional<std::string> RedisReply::optionalTextAt(std::size_t index) const {
  if (index >= size()) throw RedisError("Redis array is shorter than expected");
  return textOf(reply_->element[index]);
}

std::unique_ptr<RedisConnection> RedisConnection::connect(const RedisAddress& address,
                                                          std::chrono::milliseconds timeout) {
  // Splits milliseconds into whole seconds and microseconds: 1500 ms gives 1 s and 500000 us.
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  redisContext* context = redisConnectWithTimeout(address.host.c_str(), address.port, tv);
  // hiredis can return a context that carries an error. It still has to be freed, after its
  // message is copied.
  if (!context || context->err) {
    std::string why = context ? context->errstr : "out of memory";
    if (context) redisFree(context);
    throw RedisError("cannot reach Redis at " + address.host + ":" + std::to_string(address.port) +
                     ": " + why);
  }
  // The connect timeout does not cover later traffic, so the same limit is set for reads and
  // writes.
  redisSetTimeout(context, tv);
  return std::unique_ptr<RedisConnection>(new RedisConnection(context));
}

RedisConnection::RedisConnection(redisContext* context) : context_(context) {}

RedisConnection::~RedisConnection() {
  redisFree(context_);
}

namespace {

// Parallel pointer and length arrays in the form hiredis takes. They borrow the caller's bytes,
// which need no terminator but must stay alive during the call.
struct Arguments {
  std::vector<const char*> pointers;
  std::vector<std::size_t> lengths;
  explicit Arguments(const std::vector<std::string_view>& arguments) {
    for (std::string_view argument : arguments) {
      pointers.push_back(argument.data());
      lengths.push_back(argument.size());
    }
  }
};

}  // namespace

// Call this only when no queued replies are waiting: hiredis returns the oldest unread reply,
// which would then belong to an earlier command.
RedisReply RedisConnection::command(const std::vector<std::string_view>& arguments) {
  Arguments args(arguments);
  void* reply = redisCommandArgv(context_, static_cast<int>(args.pointers.size()),
                                 args.pointers.data(), args.lengths.data());
  if (!reply) fail("send a command");
  return RedisReply(static_cast<redisReply*>(reply));
}

void RedisConnection::append(const std::vector<std::string_view>& arguments) {
  Arguments args(arguments);
  if (redisAppendCommandArgv(context_, static_cast<int>(args.pointers.size()), args.pointers.data(),
                             args.lengths.data()) != REDIS_OK) {
    fail("queue a command");
  }
  ++pending_;
}

// Reading more replies than were queued fails at once instead of blocking for one that will not
// come.
RedisReply RedisConnection::next() {
  void* reply = nullptr;
  if (pending_ == 0 || redisGetReply(context_, &reply) != REDIS_OK || !reply) fail("read a reply");
  // Counted before the reply is wrapped, since an error reply throws there although it has been
  // read off the connection.
  --pending_;
  return RedisReply(static_cast<redisReply*>(reply));
}

bool RedisConnection::healthy() const {
  return context_->err == 0 && pending_ == 0;
}

// Marks the context as broken even when hiredis itself saw no error, which makes healthy() false
// and keeps the connection out of the pool.
void RedisConnection::fail(const char* action) {
  if (context_->err == 0) context_->err = REDIS_ERR_OTHER;  // never hand this one out again
  throw RedisError(std::string("Redis connection failed to ") + action + ": " + context_->errstr);
}

RedisPool::RedisPool(RedisAddress address, std::chrono::milliseconds timeout)
    : address_(std::move(address)), timeout_(timeout) {}

RedisPool::Lease::Lease(RedisPool& pool, std::unique_ptr<RedisConnection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

RedisPool::Lease::~Lease() {
  // A moved-from lease holds no connection and does nothing. An unhealthy connection is closed
  // when the member is destroyed.
  if (connection_ && connection_->healthy()) pool_->giveBack(std::move(connection_));
}

RedisPool::Lease RedisPool::lease() {
  constexpr auto kTrustedIdle = std::chrono::seconds(1);
  for (;;) {
    // The lock covers only the idle list, so a slow PING or connect does not hold up other
    // threads. The most recently returned connection is taken first.
    Idle idle;
    {
      std::lock_guard lock(mutex_);
      if (idle_.empty()) break;
      idle = std::move(idle_.back());
      idle_.pop_back();
    }
    // One returned under a second ago is used without a PING, saving a round trip under steady
    // load.
    if (std::chrono::steady_clock::now() - idle.since < kTrustedIdle) {
      return Lease(*this, std::move(idle.connection));
    }
    try {
      idle.connection->command({"PING"});
      return Lease(*this, std::move(idle.connection));
    } catch (const RedisError&) {
      // Gone stale (Redis restarted, or dropped it): let it go and try the next one.
    }
  }
  return Lease(*this, RedisConnection::connect(address_, timeout_));
}

void RedisPool::giveBack(std::unique_ptr<RedisConnection> connection) {
  std::lock_guard lock(mutex_);
  idle_.push_back({std::move(connection), std::chrono::steady_clock::now()});
}

}  // namespace services::server
