/*
 * Checks the JSON messages, the scores query parser and the plausibility rule as plain function
 * calls, with no server or store behind them. A decoded result tests as true when it holds a value
 * and otherwise carries an error text; the plausibility check answers with an empty string when it
 * has no objection. The tests share no state.
 */
#include <gtest/gtest.h>

#include "services/protocol/Boards.h"
#include "services/protocol/Messages.h"

namespace services::protocol {
namespace {

TEST(ProtocolTest, DecodingIsStrictAndNamesTheField) {
  struct Case {
    const char* body;
    const char* errorMentions;
  };
  // Two numbers are too large in different ways: 18446744073709551615 is 2^64 - 1, a whole number
  // beyond a signed 64-bit value, while 1e999 overflows a double and is already refused as JSON.
  const Case cases[] = {
      {R"({"playerId":"a","value":1.5,"seconds":3})", "\"value\" must be a whole number"},
      {R"({"playerId":"a","value":"12","seconds":3})", "\"value\" must be a whole number"},
      {R"({"playerId":"a","seconds":3})", "missing field \"value\""},
      {R"({"playerId":"a","value":1,"seconds":"x"})", "\"seconds\" must be a number"},
      {R"({"playerId":"a","value":18446744073709551615,"seconds":1})", "out of range"},
      {R"({"playerId":"a","value":1,"seconds":1e999})", "not JSON"},
      {R"([1,2])", "must be a JSON object"},
      {"{", "not JSON"},
  };
  for (const Case& c : cases) {
    const auto decoded = decode<ScoreReport>(c.body);
    EXPECT_FALSE(decoded) << c.body;
    EXPECT_NE(decoded.error.find(c.errorMentions), std::string::npos)
        << c.body << " gave: " << decoded.error;
  }
}

TEST(ProtocolTest, MessagesSurviveTheirOwnEncoding) {
  // The count of 7 differs from the two rows sent, so a decoder that counted rows instead of
  // reading the field would fail.
  const ScoresPage page{7, {{"00000000000000aa", 42, 1}, {"00000000000000bb", 40, 2}}, "t~p~2"};
  const auto back = decode<ScoresPage>(encode(page));
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.value->approxCount, 7);
  ASSERT_EQ(back.value->rows.size(), 2u);
  EXPECT_EQ(back.value->rows[1].playerId, "00000000000000bb");
  EXPECT_EQ(back.value->rows[1].rank, 2);
  EXPECT_EQ(back.value->next, "t~p~2");

  // The length of 12 is given because the ninth byte is zero; without it the string would end
  // after 8 bytes. Bytes such as 0xff are not valid UTF-8, so JSON cannot carry the picture raw.
  const std::string picture("\x89PNG\r\n\x1a\n\0\1\2\xff", 12);
  const auto share = decode<ShareRequest>(encode(ShareRequest{"Scored 1 points", picture}));
  ASSERT_TRUE(share) << share.error;
  EXPECT_EQ(share.value->png, picture);
}

TEST(ProtocolTest, FriendRequestNamesExactlyOneFriend) {
  EXPECT_TRUE(decode<FriendRequest>(R"({"inviteCode":"ABCD2345"})"));
  EXPECT_TRUE(decode<FriendRequest>(R"({"playerId":"0123456789abcdef"})"));
  EXPECT_FALSE(decode<FriendRequest>(R"({})"));
  EXPECT_FALSE(decode<FriendRequest>(R"({"inviteCode":"A","playerId":"b"})"));
}

TEST(ProtocolTest, ScoresQueryParametersAreChecked) {
  EXPECT_TRUE(scoresQueryFrom("b", {{"rows", "50"}, {"collection", "friends"}}));
  // Zero and 101 rows are out of range, and "5x" must not pass as 5.
  EXPECT_FALSE(scoresQueryFrom("b", {{"rows", "0"}}));
  EXPECT_FALSE(scoresQueryFrom("b", {{"rows", "101"}}));
  EXPECT_FALSE(scoresQueryFrom("b", {{"rows", "5x"}}));
  EXPECT_FALSE(scoresQueryFrom("b", {{"start", "middle"}}));
  EXPECT_FALSE(scoresQueryFrom("b", {{"collection", "everyone"}}));
}

TEST(ProtocolTest, PlausibilityFollowsTheShipsLimits) {
  const BoardRule& distance = *findBoard("kavorel.best_distance");
  const BoardRule& kills = *findBoard("kavorel.lifetime_kills");
  EXPECT_EQ(implausibility(distance, 15, 60.0), "");
  EXPECT_EQ(implausibility(distance, 1, 0.0), "");  // the head start covers a first mile
  EXPECT_NE(implausibility(distance, 1000, 60.0), "");
  EXPECT_NE(implausibility(distance, -1, 60.0), "");
  EXPECT_NE(implausibility(distance, 1, -1.0), "");
  EXPECT_NE(implausibility(distance, 1, std::numeric_limits<double>::infinity()), "");
  EXPECT_NE(implausibility(distance, 1, 25.0 * 3600.0), "");   // no run lasts a day
  EXPECT_EQ(implausibility(kills, 20000, 25.0 * 3600.0), "");  // a lifetime may
  EXPECT_EQ(findBoard("kavorel.nothing"), nullptr);
}

}  // namespace
}  // namespace services::protocol
