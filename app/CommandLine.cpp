/*
 * Turns the program's arguments into a CommandLine and holds the help text that lists them.
 * parseCommandLine walks the arguments once, left to right: a flag sets a field, an option with a
 * value takes the next argument through a small lambda, and numbers go through parseNumber or
 * parseSeconds. The first mistake ends the walk with an empty result and the reason in the
 * caller's error string. Rules about pairs of options wait until the walk is over, so the order
 * they were typed in does not matter.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace kv::app {
namespace {

// True when the whole text is one number that fits Number. from_chars skips no spaces and takes no
// leading '+', and for an unsigned type no '-' either. The out value may change even on failure:
// "12abc" stores 12 and then fails because the parse stopped before the end.
template <class Number>
bool parseNumber(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  auto [ptr, failure] = std::from_chars(text.data(), end, out);
  return failure == std::errc() && ptr == end;
}

// Longer than any session anyone plays (11.5 days of game time), short of a number of frames
// that could overflow or never end.
constexpr double kMostSeconds = 1e6;

// A time in seconds: finite and from 0 to kMostSeconds ("nan", "inf" and 1e300 parse as
// numbers, and would play no frame or never stop).
bool parseSeconds(const std::string& option, const std::string& text, double& out,
                  std::string& error) {
  double seconds = 0.0;
  // isfinite has to be asked separately: NaN compares false with both limits and would pass them.
  if (!parseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0.0 ||
      seconds > kMostSeconds) {
    // The upper limit is spelled out in this text, so it has to change together with kMostSeconds.
    error = option + " takes a number of seconds from 0 to 1000000, not \"" + text + "\"";
    return false;
  }
  out = seconds;
  return true;
}

}  // namespace

std::string usage() {
  // Written by hand, apart from the chain of comparisons in parseCommandLine: a new option needs
  // an entry in both. The defaults quoted here repeat the initial values in CommandLine.
  return "Usage: kavorel [options]\n"
         "  --headless           run without a window on the virtual clock (1/90 s a frame)\n"
         "  --autopilot          let a scripted player fly the run\n"
         "  --guide              start with the how-to-play guide, as its button does\n"
         "  --seconds N          stop after N seconds of game time\n"
         "  --seed N             seed of the game's random numbers (default 1)\n"
         "  --scene NAME         start in this scene instead of the launch scene\n"
         "  --data-dir DIR       keep the player's data in DIR\n"
         "  --assets DIR         load the game's data from DIR\n"
         "  --screenshot FILE    write a PNG of the frame at --at seconds and stop\n"
         "  --at SECONDS         game time of the screenshot (default 0)\n"
         "  --probe-url URL      address of the connectivity probe\n"
         "  --services URL       play online with the leaderboard service at URL\n"
         "  --window WxH         size of the window or screenshot in pixels (e.g. 2400x1080)\n"
         "  --fullscreen         play full screen (F11 switches back and forth)\n"
         "  --capture-audio FILE (with --headless) write the sound mix to FILE, a float WAV\n"
         "  --drive FILE         play the driver script FILE, one line a step (docs/driver.md)\n"
         "  --record FILE        write the session to FILE as a replay, played frame for frame\n"
         "                       on the virtual clock (docs/replays.md)\n"
         "  --sector N           (developer) runs start as sector N begins, boss first if\n"
         "                       N is a boss sector (2, 4, 7, 10, 13, 16, ...)\n"
         "  --log debug          show every log line on the terminal, not only errors (all\n"
         "                       of them are in kavorel.log in the data folder)\n"
         "  --stats              print what frames cost at the end (F3 shows it in a window)\n"
         "  --validate-assets    load every template and scene, list every problem\n"
         "  --help, --version\n";
}

// A repeated option with a value overwrites the earlier one, so the last wins. Because an empty
// value is refused, an empty string in the result means that the option was not given.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the option and moves i onto it, so that the loop's own step then
    // passes it by. The reference arg still names the option afterwards, which the error messages
    // below rely on.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      // An empty path or name would quietly mean the default one.
      if (args[i + 1].empty()) {
        error = arg + " needs a value, not an empty one";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--autopilot") {
      line.autopilot = true;
    } else if (arg == "--log") {
      if (!value(text)) return std::nullopt;
      // "errors" is the state without the option; naming it undoes an earlier "--log debug".
      if (text != "debug" && text != "errors") {
        error = "--log takes debug or errors, not \"" + text + "\"";
        return std::nullopt;
      }
      line.logDebug = text == "debug";
    } else if (arg == "--fullscreen") {
      line.fullscreen = true;
    } else if (arg == "--guide") {
      line.guide = true;
    } else if (arg == "--stats") {
      line.stats = true;
    } else if (arg == "--validate-assets") {
      line.validateAssets = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--seconds") {
      // parseSeconds needs a plain double to fill, while line.seconds is an optional: "--seconds
      // 0" has to stay distinct from no --seconds at all.
      double seconds = 0.0;
      if (!value(text) || !parseSeconds(arg, text, seconds, error)) return std::nullopt;
      line.seconds = seconds;
    } else if (arg == "--seed") {
      if (!value(text)) return std::nullopt;
      // The seed is an unsigned 64-bit number, so "-1" is refused and 18446744073709551616 (2 to
      // the 64th) is out of range.
      if (!parseNumber(text, line.seed)) {
        error = "--seed takes a whole number, not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--at") {
      if (!value(text) || !parseSeconds(arg, text, line.screenshotAt, error)) return std::nullopt;
    } else if (arg == "--sector") {
      if (!value(text)) return std::nullopt;
      // "0" and "-3" parse as numbers and are turned away by the second test.
      if (!parseNumber(text, line.sector) || line.sector < 1) {
        error = "--sector takes a sector number from 1 up, not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--scene") {
      if (!value(line.scene)) return std::nullopt;
    } else if (arg == "--data-dir") {
      if (!value(line.dataDir)) return std::nullopt;
    } else if (arg == "--assets") {
      if (!value(line.assetsDir)) return std::nullopt;
    } else if (arg == "--screenshot") {
      if (!value(line.screenshot)) return std::nullopt;
    } else if (arg == "--probe-url") {
      if (!value(line.probeUrl)) return std::nullopt;
    } else if (arg == "--services") {
      if (!value(line.servicesUrl)) return std::nullopt;
    } else if (arg == "--window") {
      if (!value(text)) return std::nullopt;
      // Splits at the first 'x': "1280x720" gives by = 4, then "1280" and "720". In "1280x720x2"
      // the second part is "720x2", which parseNumber refuses, and "x720" fails on its empty
      // width.
      const std::size_t by = text.find('x');
      if (by == std::string::npos || !parseNumber(text.substr(0, by), line.windowWidth) ||
          !parseNumber(text.substr(by + 1), line.windowHeight) || line.windowWidth <= 0 ||
          line.windowHeight <= 0) {
        error = "--window takes a size like 1280x720, not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--capture-audio") {
      if (!value(line.audioCapture)) return std::nullopt;
    } else if (arg == "--drive") {
      if (!value(line.drive)) return std::nullopt;
    } else if (arg == "--record") {
      if (!value(line.record)) return std::nullopt;
    } else {
      error = "unknown option \"" + arg + "\"";
      return std::nullopt;
    }
  }
  // The checks from here on compare options with each other, so they need the finished line.
  if (!line.record.empty() && !line.screenshot.empty()) {
    error = "--record writes a session as it is played: it does not combine with --screenshot";
    return std::nullopt;
  }
  // line.seconds is tested for being set, not for its value, so "--seconds 0" conflicts with
  // --drive as well.
  if (!line.drive.empty() && (line.seconds || !line.screenshot.empty())) {
    error =
        "--drive plays until its script ends and takes its own screenshots: it does not "
        "combine with --seconds or --screenshot";
    return std::nullopt;
  }
  if (!line.audioCapture.empty() && !line.headless) {
    error = "--capture-audio records a headless run's mix: add --headless";
    return std::nullopt;
  }
  return line;
}

}  // namespace kv::app
