#include "engine/audio/AlsaMessages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#define KAVOREL_HAS_ALSA 1
#endif

namespace kv {
namespace {

// The log belongs to the thread that quieted libasound. SDL also asks libasound for its device
// list on a thread of its own; those messages wait here until the quieting ends.
struct HeldMessages {
  std::thread::id loggingThread;
  std::mutex mutex;
  std::vector<std::string> lines;
};

HeldMessages& held() {
  static HeldMessages messages;
  return messages;
}

}  // namespace

AlsaMessagesToLog::AlsaMessagesToLog() {
#ifdef KAVOREL_HAS_ALSA
  // The library stays loaded: SDL uses this same copy, and unloading it would drop the handler.
  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!library) return;
  setHandler_ = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (!setHandler_) return;
  held().loggingThread = std::this_thread::get_id();
  setHandler_(&AlsaMessagesToLog::toLog);
#endif
}

AlsaMessagesToLog::~AlsaMessagesToLog() {
  if (!setHandler_) return;
  // No handler puts libasound's default one back.
  setHandler_(nullptr);
  std::vector<std::string> lines;
  {
    const std::lock_guard lock(held().mutex);
    lines.swap(held().lines);
  }
  for (const std::string& line : lines) log::debug(line);
}

void AlsaMessagesToLog::toLog(const char* file, int line, const char* function, int error,
                              const char* format, ...) {
  char message[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  std::string text = std::string("audio: ALSA ") + file + ":" + std::to_string(line) + " (" +
                     function + ") " + message;
  if (error != 0) text += std::string(": ") + std::strerror(error < 0 ? -error : error);
  if (std::this_thread::get_id() == held().loggingThread) {
    log::debug(text);
    return;
  }
  const std::lock_guard lock(held().mutex);
  held().lines.push_back(std::move(text));
}

}  // namespace kv
