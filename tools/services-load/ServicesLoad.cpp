// kavorel-services-load: runs the leaderboard service in-process against a private redis-server
// on loopback and measures it: score reports and page loads per second, with p50/p99 latency, at
// several numbers of concurrent clients, and Redis's memory per 100 000 players on a board.
// Every phase is bounded in time and in requests; nothing leaves this machine.
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "services/protocol/Messages.h"
#include "services/protocol/Paths.h"
#include "services/server/Accounts.h"
#include "services/server/Leaderboards.h"
#include "services/server/LocalRedis.h"
#include "services/server/Service.h"
#include "tools/services-load/LoadPhase.h"

namespace {

namespace protocol = services::protocol;
namespace paths = services::protocol::paths;
using services::load::LoadPlayer;
using services::load::PhaseResult;
using services::server::RedisConnection;
using services::server::RedisPool;

// The fill, both load phases and the memory query must name the same board.
constexpr const char* kBoard = "kavorel.best_distance";

struct Options {
  std::vector<int> clients{10, 100, 1000};
  int seconds = 3;
  int boardPlayers = 100000;
  int threads = 64;
};

// Accepts comma-separated whole numbers from 1 to 2000. "10,100" gives two values, while "10x"
// fails because parsing stops before the end of the item, and "10,,20" fails on its empty item.
// After a failure `into` may hold the items read so far.
bool parseList(const std::string& text, std::vector<int>& into) {
  into.clear();
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) {
    int value = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (error != std::errc() || end != item.data() + item.size() || value < 1 || value > 2000) {
      return false;
    }
    into.push_back(value);
  }
  return !into.empty();
}

// Reads flag and value pairs. Each value goes through parseList first, so single numbers are held
// to 1 to 2000 as well, and --seconds further to 10.
bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    std::vector<int> list;
    if (!parseList(value, list)) return false;
    if (name == "--clients") {
      options.clients = list;
    } else if (name == "--seconds" && list.size() == 1 && list[0] <= 10) {
      options.seconds = list[0];
    } else if (name == "--board-players" && list.size() == 1) {
      // The default of 100 000 players corresponds to an argument of 100; the largest accepted,
      // 2000, means two million.
      options.boardPlayers = list[0] * 1000;  // thousands
    } else if (name == "--threads" && list.size() == 1) {
      options.threads = list[0];
    } else {
      return false;
    }
  }
  // With the program's name, complete pairs make argc odd. A last flag without a value makes it
  // even; the loop never reads that flag, so it is refused here.
  return argc % 2 == 1;
}

long long usedMemory(RedisConnection& redis) {
  const std::string info = redis.command({"INFO", "memory"}).text();
  const auto at = info.find("used_memory:");
  // Skips the 12 characters of "used_memory:"; stoll then stops at the line's end. The colon keeps
  // the search from matching longer names such as used_memory_human.
  return at == std::string::npos ? 0 : std::stoll(info.substr(at + 12));
}

// Fills the board with `count` players (profile, invite code, token hash and a distance each),
// through the service's own code, on several connections at once.
void fillBoard(RedisPool& pool, int count) {
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 16; ++w) {
    workers.emplace_back([&, w] {
      services::server::Accounts accounts(pool);
      services::server::Leaderboards boards(pool);
      // Seeded by worker number, so each worker draws the same sequence of distances on every run.
      std::mt19937 random(static_cast<unsigned>(w));
      std::uniform_int_distribution<int> miles(1, 2000);
      // Each increment claims one player, so exactly `count` are made even though the counter
      // itself ends higher.
      while (next++ < count) {
        const auto player = accounts.create({});
        boards.report(kBoard, player.account.id, miles(random));
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
}

// Workers claim indexes from a shared counter and write only the slots they claimed, so the vector
// needs no lock. A failed creation leaves its slot blank and the vector keeps its full length, so
// indexing by client number stays in range.
std::vector<LoadPlayer> createPlayers(int port, int count) {
  std::vector<LoadPlayer> players(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 32; ++w) {
    workers.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      for (int i = next++; i < count; i = next++) {
        auto result = client.Post(std::string(paths::kPlayers), "", "application/json");
        if (!result || result->status != 201) continue;
        auto reply = protocol::decode<protocol::NewPlayerReply>(result->body);
        if (reply)
          players[static_cast<std::size_t>(i)] = {reply.value->account.id, reply.value->token};
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  return players;
}

void print(const char* what, int clients, const PhaseResult& result) {
  std::printf(
      "%-8s %6d clients  %9.0f /s  p50 %8.2f ms  p99 %8.2f ms  (%lld requests, %lld failed)\n",
      what, clients, result.perSecond(), result.p50Ms, result.p99Ms, result.requests,
      result.failures);
  // Shows each line as its phase ends, even when the output is piped and so buffered.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::cerr << "usage: kavorel-services-load [--clients 10,100,1000] [--seconds 3 (at most 10)]\n"
                 "                             [--board-players THOUSANDS (100)] [--threads 64]\n";
    return 2;
  }
  std::string folder = (std::filesystem::temp_directory_path() / "kavorel-load-XXXXXX").string();
  // mkdtemp replaces the X's in place, so from here on `folder` holds the real name.
  if (!mkdtemp(folder.data())) return 1;
  int status = 0;
  try {
    // Declared inside the try block so that it is destroyed before the folder is removed below.
    // Append-only mode makes Redis log its writes to disk, a cost the measured reports then
    // include.
    services::server::LocalRedis redis({folder, /*appendOnly=*/true});
    RedisPool pool(redis.address());
    auto probe = RedisConnection::connect(redis.address(), std::chrono::milliseconds(2000));

    // Both readings are taken before the service starts, so the difference covers the filled
    // players and nothing the service stores.
    const long long before = usedMemory(*probe);
    fillBoard(pool, options.boardPlayers);
    const long long after = usedMemory(*probe);
    const long long boardBytes =
        probe->command({"MEMORY", "USAGE", std::string("board:") + kBoard}).integer();
    // Scales to a common size: a run with 50 000 players has its figures doubled.
    const double per100k = 100000.0 / options.boardPlayers;
    std::printf(
        "memory   %d players: %.1f MB in Redis (%.1f MB per 100 000), the board alone %.1f MB per "
        "100 000\n",
        options.boardPlayers, (after - before) / 1e6, (after - before) * per100k / 1e6,
        boardBytes * per100k / 1e6);

    services::server::ServiceOptions serviceOptions;
    serviceOptions.redis = redis.address();
    serviceOptions.listenPort = 0;
    // Only status 200 counts as a success below, so a low limit would show up as failed requests.
    serviceOptions.requestsPerMinute = 1000000;
    serviceOptions.threads = options.threads;
    services::server::Service service(serviceOptions);
    const int port = service.bind();
    // bind() has already given the port, so clients can be built at once; run() occupies its
    // thread until stop().
    std::thread serving([&] { service.run(); });

    int most = 0;
    for (int clients : options.clients) most = std::max(most, clients);
    // One set, sized for the largest phase, serves them all: with 10,100,1000 a thousand players
    // are made and the first phase uses the first ten.
    const std::vector<LoadPlayer> players = createPlayers(port, most);
    const auto duration = std::chrono::seconds(options.seconds);
    // In a 3 s phase a client would need about 67 000 requests a second to reach this, so time is
    // normally what ends a phase.
    constexpr long long kMaxPerClient = 200000;

    for (int clients : options.clients) {
      // Gives each load thread its own kept-alive connection, so connecting is not paid on every
      // request. The client is held by shared_ptr because LoadRequest is a std::function, which
      // must be copyable, and httplib::Client is not.
      const auto session = [&](int c) {
        auto client = std::make_shared<httplib::Client>("127.0.0.1", port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);  // as libcurl, the game's client, does
        client->set_read_timeout(10, 0);
        const LoadPlayer& me = players[static_cast<std::size_t>(c)];
        return std::pair{
            client, httplib::Headers{{"Authorization", paths::authorization(me.id, me.token)}}};
      };
      const PhaseResult reports =
          services::load::runPhase(clients, duration, kMaxPerClient, [&](int c) {
            auto [client, headers] = session(c);
            const std::string path = paths::boardScores(kBoard);
            const std::string id = players[static_cast<std::size_t>(c)].id;
            // Captures by value because the request outlives this call. The path and headers are
            // built once, outside the timed part.
            return services::load::LoadRequest([client, headers, path, id](int, long long n) {
              // Distances run from 1 to 1500 and start over: n = 0 sends 1, n = 1499 sends 1500
              // and n = 1500 sends 1 again.
              const std::string body =
                  protocol::encode(protocol::ScoreReport{id, 1 + n % 1500, 600.0});
              auto result = client->Post(path, headers, body, "application/json");
              return result && result->status == 200;
            });
          });
      print("reports", clients, reports);
      // runPhase joins its threads before returning, so page loads never overlap the reports and
      // read a board the reports have already changed.
      const PhaseResult pages =
          services::load::runPhase(clients, duration, kMaxPerClient, [&](int c) {
            auto [client, headers] = session(c);
            const std::string path =
                paths::boardScores(kBoard) + "?start=player&rows=50&collection=public";
            return services::load::LoadRequest([client, headers, path](int, long long) {
              auto result = client->Get(path, headers);
              return result && result->status == 200;
            });
          });
      print("pages", clients, pages);
    }
    // run() has to return before the join can finish, and both come before the service, the pool
    // and Redis are destroyed in that order.
    service.stop();
    serving.join();
  } catch (const std::exception& e) {
    std::cerr << "kavorel-services-load: " << e.what() << "\n";
    status = 1;
  }
  // Reached after success and after a caught exception alike. The error_code overload does not
  // throw on a failed removal, so the status stands.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status;
}
