/*
 * Measures a phase of concurrent requests: each client thread times its own calls, and the results
 * are merged once all have finished. Two latches order the start, so connecting is not part of the
 * measured time.
 */
#include "tools/services-load/LoadPhase.h"

#include <algorithm>
#include <atomic>
#include <latch>
#include <thread>

namespace services::load {
namespace {

// Needs ascending input and rounds the index down: with 100 values, 0.99 * 99 = 98.01 picks index
// 98.
double percentile(std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0.0;
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

}  // namespace

PhaseResult runPhase(int clients, std::chrono::milliseconds duration, long long maxPerClient,
                     const std::function<LoadRequest(int client)>& makeClient) {
  using Clock = std::chrono::steady_clock;
  // Each thread writes only its own slot here and in failures, so neither needs a lock.
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
  std::vector<long long> failures(static_cast<std::size_t>(clients), 0);
  // Every client is connected and waiting before the clock starts; waiting sleeps, so the clients
  // made first do not take the processor from the ones still being made, or from Redis.
  std::latch ready(clients);
  std::latch go(1);
  // Set before go opens and read only after it, so the latch orders the accesses and no atomic is
  // needed.
  Clock::time_point deadline;
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      LoadRequest request = makeClient(c);
      auto& mine = latencies[static_cast<std::size_t>(c)];
      mine.reserve(static_cast<std::size_t>(std::min<long long>(maxPerClient, 100000)));
      ready.count_down();
      go.wait();
      // The deadline is checked between requests, so one already under way finishes and counts.
      for (long long n = 0; n < maxPerClient && Clock::now() < deadline; ++n) {
        const auto start = Clock::now();
        if (!request(c, n)) ++failures[static_cast<std::size_t>(c)];
        // Failed requests are timed too, so they are included in the request total and the
        // percentiles.
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    });
  }
  ready.wait();
  const auto started = Clock::now();
  deadline = started + duration;
  go.count_down();
  for (std::thread& thread : threads) thread.join();
  PhaseResult result;
  // Taken after the joins, so the rate covers requests that ran past the deadline.
  result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::vector<double> all;
  for (std::size_t c = 0; c < latencies.size(); ++c) {
    all.insert(all.end(), latencies[c].begin(), latencies[c].end());
    result.failures += failures[c];
  }
  std::sort(all.begin(), all.end());
  result.requests = static_cast<long long>(all.size());
  result.p50Ms = percentile(all, 0.50);
  result.p99Ms = percentile(all, 0.99);
  return result;
}

}  // namespace services::load
