#pragma once

namespace kv {

// While alive, libasound's own messages go to the log as debug lines instead of straight to the
// terminal. Opening the output on a machine without a sound card makes libasound print a dozen
// lines of configuration errors before SDL reports the one failure that matters; that failure is
// ours to report. libasound is looked up at run time (SDL loads it for its ALSA driver), so a
// build without it, or a platform without ALSA, simply has nothing to quiet.
class AlsaMessagesToLog {
 public:
  AlsaMessagesToLog();
  AlsaMessagesToLog(const AlsaMessagesToLog&) = delete;
  AlsaMessagesToLog& operator=(const AlsaMessagesToLog&) = delete;
  // Gives libasound its own handler back, so a card that fails later still says so.
  ~AlsaMessagesToLog();

  // Whether libasound was found and now reports to the log.
  bool active() const { return setHandler_ != nullptr; }

 private:
  using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                const char* format, ...);
  using SetErrorHandler = int (*)(ErrorHandler handler);

  static void toLog(const char* file, int line, const char* function, int error, const char* format,
                    ...);

  SetErrorHandler setHandler_ = nullptr;
};

}  // namespace kv
