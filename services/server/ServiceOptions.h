#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/server/Service.h"

namespace services::server {

// The command line of kavorel-services. Either options, or why they cannot be used (or, for
// --help, the usage text with `help` set).
struct ParsedOptions {
  std::optional<ServiceOptions> options;
  std::string message;
  bool help = false;
};

ParsedOptions parseServiceOptions(const std::vector<std::string>& arguments);
std::string serviceUsage();

}  // namespace services::server
