#include "services/server/LocalRedis.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace services::server {
namespace {

// A port that was free a moment ago; redis-server cannot be asked to pick one itself.
int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) ::close(fd);
  return port;
}

}  // namespace

LocalRedis::LocalRedis(Options options) : options_(std::move(options)) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int port = freeLoopbackPort();
    if (port > 0 && start(port)) return;
  }
  throw std::runtime_error(
      "cannot start redis-server (is Debian's redis-server installed? scripts/packages.txt)");
}

LocalRedis::~LocalRedis() {
  stop(SIGTERM);
}

void LocalRedis::crash() {
  stop(SIGKILL);
}

void LocalRedis::startAgain() {
  if (!start(address_.port)) throw std::runtime_error("redis-server did not come back");
}

bool LocalRedis::start(int port) {
  const std::string portText = std::to_string(port);
  const std::string folder = options_.folder.string();
  const std::string log = (options_.folder / "redis.log").string();
  std::vector<std::string> arguments{"redis-server",
                                     "--port",
                                     portText,
                                     "--bind",
                                     "127.0.0.1",
                                     "--dir",
                                     folder,
                                     "--save",
                                     "",
                                     "--logfile",
                                     log,
                                     "--daemonize",
                                     "no",
                                     "--appendonly",
                                     options_.appendOnly ? "yes" : "no",
                                     "--appendfsync",
                                     "everysec"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "redis-server", &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return false;
  pid_ = pid;
  address_ = {"127.0.0.1", port};
  // Ready once it answers; gone at once when the port was taken in the meantime.
  for (int wait = 0; wait < 250; ++wait) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    try {
      RedisConnection::connect(address_, std::chrono::milliseconds(200))->command({"PING"});
      return true;
    } catch (const RedisError&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  stop(SIGTERM);
  return false;
}

void LocalRedis::stop(int signal) {
  if (pid_ <= 0) return;
  ::kill(pid_, signal);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace services::server
