#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace services::load {

// A player the load clients act as.
struct LoadPlayer {
  std::string id;
  std::string token;
};

// What one phase measured: requests done, the seconds they took, and latency percentiles.
struct PhaseResult {
  long long requests = 0;
  long long failures = 0;
  double seconds = 0.0;
  double p50Ms = 0.0;
  double p99Ms = 0.0;
  double perSecond() const { return seconds > 0 ? requests / seconds : 0.0; }
};

// One request a client makes; true when the service answered as it should.
using LoadRequest = std::function<bool(int client, long long sequence)>;

// Runs `clients` threads, each making requests one after another, until `duration` has passed
// or each has made `maxPerClient` requests, whichever comes first.
PhaseResult runPhase(int clients, std::chrono::milliseconds duration, long long maxPerClient,
                     const std::function<LoadRequest(int client)>& makeClient);

}  // namespace services::load
