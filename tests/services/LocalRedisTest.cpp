#include "services/server/LocalRedis.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/ScratchDirectory.h"

namespace services::server {
namespace {

bool answers(const RedisAddress& address) {
  try {
    RedisConnection::connect(address, std::chrono::milliseconds(200))->command({"PING"});
    return true;
  } catch (const RedisError&) {
    return false;
  }
}

// A test process that dies without running destructors (an abort, a sanitizer report, a kill)
// takes its redis-server with it instead of leaving it on the machine.
TEST(LocalRedisTest, TheServerDiesWithTheProcessThatStartedIt) {
  kv::test::ScratchDirectory folder;
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeEnds[0]);
    int port = -1;
    try {
      LocalRedis* redis = new LocalRedis({folder.path(), false});  // never destroyed
      port = redis->address().port;
    } catch (...) {
    }
    (void)!::write(pipeEnds[1], &port, sizeof port);
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  int port = -1;
  ASSERT_EQ(::read(pipeEnds[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_GT(port, 0) << "the child could not start redis-server";

  const RedisAddress address{"127.0.0.1", port};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (answers(address) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(answers(address)) << "redis-server on port " << port << " outlived its parent";
}

}  // namespace
}  // namespace services::server
