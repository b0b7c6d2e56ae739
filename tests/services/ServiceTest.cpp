/*
 * Drives a running service over HTTP, with Redis behind it, and checks the status, the error code
 * and the decoded body of its answers. The fixture gives each test its own LocalService, and its
 * helpers turn every HTTP result into an Answer before a test looks at it. The limit, crash and
 * persistence tests build their service themselves, because they choose its settings or stop its
 * Redis midway. Players are created through the service first, since reports and lookups are made
 * in a player's name.
 */
#include <gtest/gtest.h>

#include <thread>

#include "services/protocol/Messages.h"
#include "services/protocol/Paths.h"
#include "tests/support/LocalService.h"

namespace kv::test {
namespace {

namespace protocol = services::protocol;
namespace paths = services::protocol::paths;

const std::string kDistance = "kavorel.best_distance";

// One HTTP result in a form that can be compared without checking for a missing response. The
// error stays empty unless the status is 400 or above and the body decodes as an ErrorReply.
struct Answer {
  int status = 0;
  std::string body;
  std::string error;  // the error code of a refusal
};

Answer answerOf(const httplib::Result& result) {
  // A request that got no response becomes status -1, which no test expects, so the caller's
  // status check fails instead of an empty result being dereferenced.
  if (!result) return {-1, {}, "no answer"};
  Answer answer{result->status, result->body, {}};
  if (result->status >= 400) {
    if (auto error = protocol::decode<protocol::ErrorReply>(result->body)) {
      answer.error = error.value->error;
    }
  }
  return answer;
}

class ServiceTest : public ::testing::Test {
 protected:
  Answer get(const ServicePlayer& player, const std::string& path) {
    return answerOf(service.client().Get(path.c_str(), player.headers()));
  }
  Answer post(const ServicePlayer& player, const std::string& path, const std::string& body) {
    return answerOf(
        service.client().Post(path.c_str(), player.headers(), body, "application/json"));
  }
  // The default of 600 seconds is long enough for the values up to 90 reported in these tests, so
  // a test about something else does not run into the plausibility check.
  Answer report(const ServicePlayer& player, std::int64_t value, double seconds = 600.0,
                const std::string& board = kDistance) {
    return post(player, paths::boardScores(board),
                protocol::encode(protocol::ScoreReport{player.id, value, seconds}));
  }
  // A status other than 200 is recorded as a failure but does not stop the test; a body that does
  // not decode gives an empty page.
  protocol::ScoresPage page(const ServicePlayer& player, const std::string& query,
                            const std::string& board = kDistance) {
    const Answer answer = get(player, paths::boardScores(board) + "?" + query);
    EXPECT_EQ(answer.status, 200) << answer.body;
    auto decoded = protocol::decode<protocol::ScoresPage>(answer.body);
    return decoded.value.value_or(protocol::ScoresPage{});
  }

  LocalService service;
};

TEST_F(ServiceTest, RefusesBadReportsAndChangesNothing) {
  const ServicePlayer ann = service.createPlayer("Ann");
  const ServicePlayer bob = service.createPlayer("Bob");
  // Ann's real id with a made-up token: knowing an id must not be enough to act as that player.
  const ServicePlayer stranger{ann.id, std::string(64, 'a'), {}};
  const ServicePlayer nobody{};
  const std::string path = paths::boardScores(kDistance);
  // Value and seconds are pasted in as raw JSON text, so a case can send 10.5 or a quoted "10",
  // which an encoded ScoreReport with its integer value could not express.
  auto body = [&](const std::string& value, const std::string& seconds = "600") {
    return R"({"playerId":")" + ann.id + R"(","value":)" + value + R"(,"seconds":)" + seconds + "}";
  };
  struct Case {
    const char* what;
    // A reference, so the players must outlive the table; they are locals declared before it.
    const ServicePlayer& as;
    std::string path;
    std::string body;
    int status;
    const char* error;
  };
  // Each case is meant to have one thing wrong, so that the status shows which check refused it.
  // The oversized body is a good report followed by 20000 spaces, which is still valid JSON and
  // can be refused for its size alone. The run of 100000 seconds is longer than the 86400 of a
  // day.
  const Case cases[] = {
      {"no token", nobody, path, body("10"), 401, "unauthorised"},
      {"a wrong token", stranger, path, body("10"), 401, "unauthorised"},
      {"another player's score", bob, path, body("10"), 403, "forbidden"},
      {"a body that is not JSON", ann, path, "{\"playerId\":", 400, "bad_request"},
      {"a value with a fraction", ann, path, body("10.5"), 400, "bad_request"},
      {"a value as text", ann, path, body("\"10\""), 400, "bad_request"},
      {"an oversized body", ann, path, body("10") + std::string(20000, ' '), 413, "too_large"},
      {"a negative value", ann, path, body("-3"), 422, "implausible"},
      {"negative seconds", ann, path, body("10", "-1"), 422, "implausible"},
      {"a distance no ship can fly in the time", ann, path, body("5000", "60"), 422, "implausible"},
      {"a run longer than a day", ann, path, body("10", "100000"), 422, "implausible"},
      {"a board that does not exist", ann, paths::boardScores("kavorel.nothing"), body("10"), 404,
       "not_found"},
  };
  for (const Case& c : cases) {
    const Answer answer = post(c.as, c.path, c.body);
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    EXPECT_EQ(answer.error, c.error) << c.what;
  }
  EXPECT_TRUE(page(ann, "start=top&rows=10").rows.empty()) << "a refused report was kept";

  // The same player and board accept a good report, so the refusals above did not come from a
  // broken set-up.
  const Answer accepted = report(ann, 12);
  EXPECT_EQ(accepted.status, 200) << accepted.body;
}

TEST_F(ServiceTest, KeepsEachPlayersBestAndPagesAroundThePlayer) {
  std::vector<ServicePlayer> players;
  for (int i = 0; i < 9; ++i) {
    players.push_back(service.createPlayer("P" + std::to_string(i)));
    // Values run from 10 for P0 to 90 for P8 without ties, so player i has rank 9 - i.
    ASSERT_EQ(report(players.back(), 10 * (i + 1)).status, 200);
  }
  // A worse run later does not lower a best; a better one raises it.
  const ServicePlayer& fifth = players[4];  // 50 miles: fifth from the bottom, rank 5 of 9
  const Answer worse = report(fifth, 1);
  // The reply carries the best that is kept, 50, and not the 1 just reported.
  EXPECT_EQ(protocol::decode<protocol::ScoreReportReply>(worse.body).value->best, 50);

  // Without a start parameter the page is centred on the player who asks: three rows around rank 5
  // are ranks 4, 5 and 6, with the values 60, 50 and 40.
  const protocol::ScoresPage around = page(fifth, "rows=3");
  ASSERT_EQ(around.rows.size(), 3u);
  EXPECT_EQ(around.approxCount, 9);
  EXPECT_EQ(around.rows[0].value, 60);
  EXPECT_EQ(around.rows[1].playerId, fifth.id);
  EXPECT_EQ(around.rows[1].rank, 5);
  EXPECT_EQ(around.rows[2].rank, 6);

  // The first four rows are 90 down to 60. Five players remain, so the page must hand out a token
  // for the next one.
  const protocol::ScoresPage top = page(fifth, "start=top&rows=4");
  ASSERT_EQ(top.rows.size(), 4u);
  EXPECT_EQ(top.rows[0].value, 90);
  EXPECT_EQ(top.rows[0].rank, 1);
  ASSERT_FALSE(top.next.empty());

  // This path names no board, so the token alone has to say where to go on. The 25 rows asked for
  // exceed what is left: ranks 5 to 9 come back, 50 down to 10, and the empty token marks the end.
  const Answer more =
      get(fifth, std::string(paths::kNextScores) + "?page=" + top.next + "&rows=25");
  const auto second = protocol::decode<protocol::ScoresPage>(more.body);
  ASSERT_TRUE(second) << more.body;
  ASSERT_EQ(second.value->rows.size(), 5u);
  EXPECT_EQ(second.value->rows[0].rank, 5);
  EXPECT_EQ(second.value->rows[4].value, 10);
  EXPECT_TRUE(second.value->next.empty());

  // A player without a score sees the top; a forged page token is refused.
  const ServicePlayer newcomer = service.createPlayer();
  EXPECT_EQ(page(newcomer, "rows=2").rows[0].rank, 1);
  EXPECT_EQ(get(newcomer, std::string(paths::kNextScores) + "?page=board:0").status, 400);
}

TEST_F(ServiceTest, FriendsAreMutualAndMakeTheirOwnBoard) {
  const ServicePlayer ann = service.createPlayer("Ann");
  const ServicePlayer bob = service.createPlayer("Bob");
  const ServicePlayer cat = service.createPlayer("Cat");
  // Spelling out the pair type once lets the other entries be bare braces, and the pointers avoid
  // copying the players.
  for (const auto& [player, miles] : {std::pair{&ann, 30}, {&bob, 20}, {&cat, 40}}) {
    ASSERT_EQ(report(*player, miles).status, 200);
  }
  // The first field is a player id and the second an invite code; a request fills exactly one of
  // them.
  const Answer added = post(ann, std::string(paths::kFriends),
                            protocol::encode(protocol::FriendRequest{{}, bob.inviteCode}));
  ASSERT_EQ(added.status, 200) << added.body;

  // Only Ann sent a request, yet Bob's list already shows her: the friendship needs no answer from
  // him.
  const auto bobsFriends =
      protocol::decode<protocol::FriendsReply>(get(bob, std::string(paths::kFriends)).body);
  ASSERT_EQ(bobsFriends.value->friends.size(), 1u);
  EXPECT_EQ(bobsFriends.value->friends[0].name, "Ann");

  // Cat has the best distance but is nobody's friend.
  const protocol::ScoresPage friends = page(bob, "rows=50&collection=friends");
  // The board holds Bob as well as his friend, and ranks count within it: Bob's 20 is second to
  // Ann's 30 here, but third on the full board, where Cat has 40.
  ASSERT_EQ(friends.rows.size(), 2u);
  EXPECT_EQ(friends.rows[0].playerId, ann.id);
  EXPECT_EQ(friends.rows[1].playerId, bob.id);
  EXPECT_EQ(friends.rows[1].rank, 2);

  const auto refusal = [&](const protocol::FriendRequest& request) {
    return post(ann, std::string(paths::kFriends), protocol::encode(request)).status;
  };
  // A code or an id that belongs to nobody is not found, while Ann naming herself is a bad
  // request.
  EXPECT_EQ(refusal({{}, "NOSUCH22"}), 404);
  EXPECT_EQ(refusal({ann.id, {}}), 400);
  EXPECT_EQ(refusal({"0000000000000000", {}}), 404);

  // Bob ends the friendship that Ann began, and it is Ann's board that is checked: she is left
  // alone on it, so either side can remove the link for both.
  const Answer removed = answerOf(service.client().Delete(
      (std::string(paths::kFriends) + "/" + ann.id).c_str(), bob.headers()));
  EXPECT_EQ(removed.status, 200);
  EXPECT_EQ(page(ann, "rows=50&collection=friends").rows.size(), 1u);
}

TEST_F(ServiceTest, LooksUpProfilesAndSocialLogins) {
  const ServicePlayer ann = service.createPlayer("Ann");
  const ServicePlayer bob = service.createPlayer();
  const Answer users =
      post(ann, std::string(paths::kUsersLookup),
           protocol::encode(protocol::UsersRequest{{bob.id, "ffffffffffffffff", ann.id}}));
  const auto found = protocol::decode<protocol::UsersReply>(users.body);
  ASSERT_TRUE(found) << users.body;
  // The answer follows the order of the request, Bob before Ann, and closes the gap where the
  // unknown id stood.
  ASSERT_EQ(found.value->users.size(), 2u);  // the unknown id is left out
  // Bob was created without a name, so he is shown under one made from the first four characters
  // of his invite code.
  EXPECT_EQ(found.value->users[0].name, "Pilot " + bob.inviteCode.substr(0, 4));
  EXPECT_EQ(found.value->users[1].name, "Ann");

  // The provider comes from the path and the name from the body. Linking also replaces the
  // player's name, and the reply is the whole account after the change.
  const Answer login = answerOf(service.client().Put(
      (std::string(paths::kSocialPrefix) + "Twitter").c_str(), ann.headers(),
      protocol::encode(protocol::SocialLoginRequest{"Ann the Ace"}), "application/json"));
  const auto account = protocol::decode<protocol::Account>(login.body);
  ASSERT_TRUE(account) << login.body;
  EXPECT_EQ(account.value->name, "Ann the Ace");
  EXPECT_EQ(account.value->logins, std::vector<std::string>{"Twitter"});
  EXPECT_EQ(answerOf(service.client().Put((std::string(paths::kSocialPrefix) + "Myspace").c_str(),
                                          ann.headers(), "", "application/json"))
                .status,
            404);
  // The tab makes the name unacceptable. The status is 400 and not the 404 of an unknown provider,
  // so it is the name that was refused.
  const Answer badName = answerOf(service.client().Put(
      (std::string(paths::kSocialPrefix) + "Google").c_str(), ann.headers(),
      protocol::encode(protocol::SocialLoginRequest{"tab\there"}), "application/json"));
  EXPECT_EQ(badName.status, 400);
}

TEST_F(ServiceTest, KeepsOnlyAHashOfTheToken) {
  const ServicePlayer ann = service.createPlayer("Ann");
  // Looks into Redis directly, past the service, because the question is what is stored and not
  // what the service chooses to show.
  auto redis = services::server::RedisConnection::connect(service.redis().address(),
                                                          std::chrono::milliseconds(1000));
  auto fields = redis->command({"HGETALL", "player:{" + ann.id + "}"});
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields.textAt(i).find(ann.token), std::string::npos) << "the token is stored as is";
  }
  // The token still opens the account, so what is stored is enough to recognise it.
  EXPECT_EQ(get(ann, std::string(paths::kMe)).status, 200);
}

TEST_F(ServiceTest, SharesARunAtAPublicAddress) {
  const ServicePlayer ann = service.createPlayer("Ann <3");
  // Eight bytes of PNG signature and 15 of plain text make 23. The service accepts this, so it
  // does not insist on a picture that can be decoded.
  const std::string picture("\x89PNG\r\n\x1a\nrest-of-picture", 23);
  const Answer shared =
      post(ann, std::string(paths::kShares),
           protocol::encode(protocol::ShareRequest{"Scored <b>5</b> points", picture}));
  ASSERT_EQ(shared.status, 201) << shared.body;
  const auto reply = protocol::decode<protocol::ShareReply>(shared.body);
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply.value->url, service.url() + "/s/" + reply.value->id);

  // Sent without a player's headers: whoever has the address can open the page and its picture.
  auto pageAnswer = service.client().Get(("/s/" + reply.value->id).c_str());
  ASSERT_TRUE(pageAnswer);
  EXPECT_EQ(pageAnswer->status, 200);
  // The text and the player's name both come from players, so their markup must reach the page
  // escaped and never as live HTML.
  EXPECT_NE(pageAnswer->body.find("Scored &lt;b&gt;5&lt;/b&gt; points"), std::string::npos);
  EXPECT_NE(pageAnswer->body.find("Ann &lt;3"), std::string::npos);
  EXPECT_EQ(pageAnswer->body.find("<b>5"), std::string::npos);
  auto image = service.client().Get(("/s/" + reply.value->id + ".png").c_str());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->body, picture);
  EXPECT_EQ(image->get_header_value("Content-Type"), "image/png");

  // The text is fine here, so the missing PNG signature is what gets this share refused.
  EXPECT_EQ(post(ann, std::string(paths::kShares),
                 protocol::encode(protocol::ShareRequest{"text", "GIF89a not a png"}))
                .status,
            422);
  EXPECT_EQ(service.client().Get("/s/0000000000000000")->status, 404);

  // A run shared without a picture has a page without one.
  const Answer textOnly = post(ann, std::string(paths::kShares),
                               protocol::encode(protocol::ShareRequest{"Scored 5 points", ""}));
  ASSERT_EQ(textOnly.status, 201) << textOnly.body;
  const auto plain = protocol::decode<protocol::ShareReply>(textOnly.body);
  ASSERT_TRUE(plain);
  auto plainPage = service.client().Get(("/s/" + plain.value->id).c_str());
  ASSERT_TRUE(plainPage);
  EXPECT_EQ(plainPage->status, 200);
  EXPECT_NE(plainPage->body.find("Scored 5 points"), std::string::npos);
  EXPECT_EQ(plainPage->body.find("<img"), std::string::npos);
  EXPECT_EQ(service.client().Get(("/s/" + plain.value->id + ".png").c_str())->status, 404);
  // Either the text or the picture may be left out, as above for the picture, but a share with
  // neither is refused.
  EXPECT_EQ(post(ann, std::string(paths::kShares), protocol::encode(protocol::ShareRequest{"", ""}))
                .status,
            422);
}

TEST(ServiceLimitsTest, RefusesAPlayerOverTheRateLimit) {
  LocalService service(/*requestsPerMinute=*/3);
  const ServicePlayer ann = service.createPlayer("Ann");
  int refused = 0;
  std::string retryAfter;
  for (int i = 0; i < 5; ++i) {
    // Calls the client directly, since an Answer would drop the Retry-After header.
    auto result = service.client().Get(std::string(paths::kMe).c_str(), ann.headers());
    ASSERT_TRUE(result);
    if (result->status == 429) {
      ++refused;
      retryAfter = result->get_header_value("Retry-After");
    }
  }
  // Unless the minute turned over in between, two of the five are refused.
  EXPECT_GE(refused, 1);
  EXPECT_FALSE(retryAfter.empty());
  // Another player has a limit of their own.
  const ServicePlayer bob = service.createPlayer("Bob");
  // Bob asks from the same client right after Ann was refused, so requests are counted by player
  // and not by connection or address.
  EXPECT_EQ(service.client().Get(std::string(paths::kMe).c_str(), bob.headers())->status, 200);
}

TEST(ServiceLimitsTest, SaysSoWhenRedisIsGoneAndRecoversWhenItIsBack) {
  LocalService service;
  const ServicePlayer ann = service.createPlayer("Ann");
  service.redis().crash();
  auto down = service.client().Get(std::string(paths::kMe).c_str(), ann.headers());
  // The service must stay up without Redis and say so with a 503, not drop the connection.
  ASSERT_TRUE(down);
  EXPECT_EQ(down->status, 503);
  EXPECT_EQ(answerOf(down).error, "unavailable");

  service.redis().startAgain();  // without persistence: everyone is gone
  auto back = service.client().Get(std::string(paths::kMe).c_str(), ann.headers());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->status, 401);  // a fresh connection reached the new server
  // Creating a player shows that writing works again too, not just reading.
  EXPECT_NO_THROW(service.createPlayer("Ann again"));
}

TEST(ServicePersistenceTest, AReportSurvivesARedisCrashASecondLater) {
  // The append-only file lets Redis restore its data after a crash. The high request limit keeps
  // rate limiting out of this test.
  LocalService service(10000, /*appendOnly=*/true);
  const ServicePlayer ann = service.createPlayer("Ann");
  auto post = service.client().Post(paths::boardScores(kDistance).c_str(), ann.headers(),
                                    protocol::encode(protocol::ScoreReport{ann.id, 42, 600.0}),
                                    "application/json");
  ASSERT_TRUE(post);
  ASSERT_EQ(post->status, 200);
  // Half a second more than the one-second sync interval, so the report is on disk before the
  // crash.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // appendfsync everysec
  service.redis().crash();
  service.redis().startAgain();
  auto after =
      service.client().Get((paths::boardScores(kDistance) + "?rows=5").c_str(), ann.headers());
  ASSERT_TRUE(after);
  // A 200 here also shows that Ann's account came back, because her token is still accepted.
  ASSERT_EQ(after->status, 200) << after->body;
  const auto page = protocol::decode<protocol::ScoresPage>(after->body);
  ASSERT_EQ(page.value->rows.size(), 1u);
  EXPECT_EQ(page.value->rows[0].value, 42);
}

}  // namespace
}  // namespace kv::test
