#include "engine/services/WebPageOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace kv {
namespace {

constexpr const char* kOpener = "xdg-open";

}  // namespace

bool openWebPage(const std::string& address) {
  if (address.empty()) {
    log::error("No web page to open: the address is empty");
    return false;
  }
  std::string program = kOpener;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int failure = posix_spawnp(&child, kOpener, nullptr, nullptr, argv, environ);
  if (failure != 0) {
    log::error("Cannot open " + address + ": " + kOpener + " could not be started (" +
               std::strerror(failure) + ")");
    return false;
  }
  // The opener hands the page to the browser and exits; waiting for it here keeps it from
  // lingering as a zombie without holding up the frame.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace kv
