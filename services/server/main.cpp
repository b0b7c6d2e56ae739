// kavorel-services: the leaderboard service. Serves until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <thread>

#include "services/server/Redis.h"
#include "services/server/Service.h"
#include "services/server/ServiceOptions.h"

// Exit status: 0 after printed help or a clean stop, 2 for options that do not parse, 1 when Redis
// does not answer or the address cannot be bound.
int main(int argc, char** argv) {
  using namespace services::server;
  const ParsedOptions parsed = parseServiceOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    (parsed.help ? std::cout : std::cerr) << parsed.message;
    return parsed.help ? 0 : 2;
  }
  const ServiceOptions& options = *parsed.options;
  try {
    // This connection lives only for this statement; it makes an unreachable Redis end the
    // start-up before a port is opened.
    RedisConnection::connect(options.redis, std::chrono::milliseconds(2000))->command({"PING"});
  } catch (const RedisError& e) {
    std::cerr << "kavorel-services: " << e.what() << "\n";
    return 1;
  }

  // Signals are taken by one watcher thread, so the server stops cleanly between requests.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // New threads inherit the signal mask, so this comes before the service and the watcher are
  // made. A thread without the block could take SIGTERM by its default action and end the process
  // at once.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  Service service(options);
  const int port = service.bind();
  if (port < 0) {
    std::cerr << "kavorel-services: cannot listen on " << options.listenHost << ":"
              << options.listenPort << "\n";
    return 1;
  }
  std::cout << "kavorel-services: listening on " << options.listenHost << ":" << port
            << ", Redis at " << options.redis.host << ":" << options.redis.port << std::endl;
  std::thread watcher([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    service.stop();
  });
  service.run();
  // If run() returns without a signal, the watcher is still waiting in sigwait and join() would
  // hang; this wakes it.
  pthread_kill(watcher.native_handle(), SIGTERM);
  watcher.join();
  return 0;
}
