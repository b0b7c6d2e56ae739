#pragma once

#include <string>

#include "services/server/Accounts.h"
#include "services/server/Friends.h"
#include "services/server/Leaderboards.h"
#include "services/server/RateLimiter.h"
#include "services/server/Redis.h"
#include "services/server/Shares.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace services::server {

// The service's requests: what each path takes, checks and answers (see
// services/protocol/Paths.h). Every failure is a JSON error with a status saying whose fault it
// was; a refused request changes nothing.
class HttpApi {
 public:
  // `publicUrl` is where the service is reached from outside (for share addresses).
  HttpApi(RedisPool& redis, std::string publicUrl, int requestsPerMinute);

  void install(httplib::Server& server);

 private:
  // Runs `handler` for the player the request's token belongs to, within the rate limit.
  template <class Handler>
  void asPlayer(const httplib::Request& request, httplib::Response& response, Handler handler);

  void createPlayer(const httplib::Request& request, httplib::Response& response);
  void me(const std::string& player, httplib::Response& response);
  void socialLogIn(const std::string& player, const httplib::Request& request,
                   httplib::Response& response);
  void socialLogOut(const std::string& player, const httplib::Request& request,
                    httplib::Response& response);
  void friends(const std::string& player, httplib::Response& response);
  void addFriend(const std::string& player, const httplib::Request& request,
                 httplib::Response& response);
  void removeFriend(const std::string& player, const httplib::Request& request,
                    httplib::Response& response);
  void loadScores(const std::string& player, const httplib::Request& request,
                  httplib::Response& response);
  void nextScores(const std::string& player, const httplib::Request& request,
                  httplib::Response& response);
  void reportScore(const std::string& player, const httplib::Request& request,
                   httplib::Response& response);
  void lookUpUsers(const httplib::Request& request, httplib::Response& response);
  void share(const std::string& player, const httplib::Request& request,
             httplib::Response& response);
  void sharePage(const httplib::Request& request, httplib::Response& response);
  void sharePicture(const httplib::Request& request, httplib::Response& response);
  void health(httplib::Response& response);

  RedisPool& redis_;
  std::string publicUrl_;
  Accounts accounts_;
  Friends friends_;
  Leaderboards boards_;
  Shares shares_;
  RateLimiter limiter_;
};

}  // namespace services::server
