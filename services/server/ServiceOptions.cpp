/*
 * Turns command-line arguments into service options, starting from the defaults in ServiceOptions.
 * Arguments are read as name and value pairs, and the first problem ends parsing with a message
 * and the usage text. The options are handed over only after the whole line has been accepted, so
 * a caller does not see a half-filled set.
 */
#include "services/server/ServiceOptions.h"

#include <charconv>

namespace services::server {
namespace {

// Accepts a decimal number only if it fills the whole text and lies within low to high, both
// included. "64x", " 64", "+64" and an empty text all fail, as does a value too large for int.
// `into` is left alone on failure.
bool parseNumber(const std::string& text, int low, int high, int& into) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  into = value;
  return true;
}

// "HOST:PORT" (the host may be empty for 127.0.0.1).
bool parseAddress(const std::string& text, std::string& host, int& port) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string name = text.substr(0, colon);
  if (!parseNumber(text.substr(colon + 1), 0, 65535, port)) return false;
  host = name.empty() ? "127.0.0.1" : name;
  return true;
}

}  // namespace

std::string serviceUsage() {
  return "usage: kavorel-services [--redis HOST:PORT] [--listen ADDR:PORT] [--public-url URL]\n"
         "                        [--rate-limit N] [--threads N]\n"
         "  --redis HOST:PORT   the Redis that holds the boards (127.0.0.1:6379)\n"
         "  --listen ADDR:PORT  where to serve HTTP (127.0.0.1:8090; port 0 picks a free one)\n"
         "  --public-url URL    how players reach the service, for shared-run addresses\n"
         "  --rate-limit N      requests per player per minute (120)\n"
         "  --threads N         connections served at once (64)\n";
}

ParsedOptions parseServiceOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  ServiceOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    // Help is recognised only where a name is expected. In "--redis --help" it is taken as the
    // value and refused as an address.
    if (name == "--help" || name == "-h") {
      parsed.help = true;
      parsed.message = serviceUsage();
      return parsed;
    }
    // Checked before the name is looked up, so an unknown name in last place lands here too, hence
    // the wording.
    if (i + 1 >= arguments.size()) {
      parsed.message = name + " needs a value (or is unknown)\n" + serviceUsage();
      return parsed;
    }
    const std::string& value = arguments[++i];
    bool ok = true;
    if (name == "--redis") {
      // Port 0 passes parseAddress because listening allows it, but it is no port to connect to.
      ok = parseAddress(value, options.redis.host, options.redis.port) && options.redis.port > 0;
    } else if (name == "--listen") {
      ok = parseAddress(value, options.listenHost, options.listenPort);
    } else if (name == "--public-url") {
      ok = value.starts_with("http://") || value.starts_with("https://");
      options.publicUrl = value;
    } else if (name == "--rate-limit") {
      ok = parseNumber(value, 1, 1000000, options.requestsPerMinute);
    } else if (name == "--threads") {
      ok = parseNumber(value, 1, 4096, options.threads);
    } else {
      parsed.message = "unknown option " + name + "\n" + serviceUsage();
      return parsed;
    }
    if (!ok) {
      parsed.message = "bad value for " + name + ": \"" + value + "\"\n" + serviceUsage();
      return parsed;
    }
  }
  // A repeated option overwrites the earlier value, so the last one counts.
  parsed.options = options;
  return parsed;
}

}  // namespace services::server
