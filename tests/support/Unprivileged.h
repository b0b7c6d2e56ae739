#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace kv::test {

// What a child process saw, as named values the test compares afterwards.
using Observations = std::map<std::string, std::string>;

// The user file-permission tests run as: root reads and writes whatever the mode bits say, so a
// 0444 or 0000 file only means something to an ordinary user.
inline constexpr uid_t kUnprivilegedId = 65534;  // "nobody"

inline bool runningAsRoot() {
  return ::geteuid() == 0;
}

// Gives `path` to the unprivileged user when running as root (elsewhere the files are already
// the test user's own).
inline void handToUnprivilegedUser(const std::filesystem::path& path) {
  if (runningAsRoot() && ::chown(path.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
    throw std::runtime_error("chown failed for " + path.string());
  }
}

enum class ChildUser { Same, Unprivileged };

// Runs `body` in a child process and returns what it observed (a line break in a value comes
// back as "\\n"). As ChildUser::Unprivileged the child drops root's rights first. A child that
// hangs is stopped after `timeoutSeconds` and reports "died" = "hung"; one that dies otherwise
// reports its signal there.
inline Observations observeInChild(const std::function<void(Observations&)>& body,
                                   ChildUser user = ChildUser::Unprivileged,
                                   unsigned timeoutSeconds = 20) {
  int channel[2];
  if (::pipe(channel) != 0) return {{"died", "no pipe"}};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::alarm(timeoutSeconds);
    if (user == ChildUser::Unprivileged && runningAsRoot() &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
         ::setuid(kUnprivilegedId) != 0)) {
      const char failed[] = "died=cannot drop privileges\n";
      [[maybe_unused]] const ssize_t ignored = ::write(channel[1], failed, sizeof failed - 1);
      ::_exit(1);
    }
    Observations seen;
    body(seen);
    std::string text;
    for (const auto& [key, value] : seen) {
      text += key + "=";
      for (char c : value) text += c == '\n' ? std::string("\\n") : std::string(1, c);
      text += "\n";
    }
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t put = ::write(channel[1], text.data() + done, text.size() - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    // No exit handlers: the parent's test state (and its leak checker) is not the child's.
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Observations seen;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) seen[line.substr(0, equals)] = line.substr(equals + 1);
  }
  if (WIFSIGNALED(status)) {
    seen["died"] =
        WTERMSIG(status) == SIGALRM ? "hung" : "signal " + std::to_string(WTERMSIG(status));
  }
  return seen;
}

}  // namespace kv::test
