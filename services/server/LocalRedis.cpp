#include "services/server/LocalRedis.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

// The program's path on PATH, found before forking: the child may only make async-signal-safe
// calls, and a PATH search may allocate.
std::string onPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!folders.empty()) {
    const auto colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    std::string candidate = std::string(folder.empty() ? "." : folder) + "/" + std::string(program);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
  }
  return {};
}

// Starts `argv` with its output thrown away, as a child that dies with this process: a test
// that aborts (a failed assertion, a sanitizer report, a kill) leaves no server behind. The
// signal follows the thread that forks, so servers are started from threads that outlive them
// (the tests' main thread).
pid_t spawnTiedToParent(const std::string& program, std::vector<char*>& argv) {
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(127);
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) ::dup2(null, STDOUT_FILENO);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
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
  const std::string program = onPath("redis-server");
  if (program.empty()) return false;
  const pid_t pid = spawnTiedToParent(program, argv);
  if (pid < 0) return false;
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
