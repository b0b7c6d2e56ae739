/*
 * Checks what the probe returns for a web address: exactly 80 characters when the page counts as
 * online, and empty text otherwise. The tests run small local servers with a fixed reply or a
 * stall and pass their address to a fresh probe. Cases that may have to wait use a 300 ms timeout
 * to keep the run short.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/services/HttpProbe.h"
#include "tests/support/LocalHttpServer.h"

namespace kv {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;
using test::Reply;
using test::replyWith;
using test::stallingBeforeReply;
using test::stallingMidBody;

class HttpProbeTest : public ::testing::Test {
 protected:
  // A proxy in the environment must not stand between the probe and the local server.
  void SetUp() override { ::setenv("no_proxy", "127.0.0.1", 1); }
};

TEST_F(HttpProbeTest, ShortBodyComesBackAsEightyCharactersPaddedWithNul) {
  LocalHttpServer server(replyWith(200, "0123456789"));
  const std::string text = HttpProbe().getHtmlFromUri(server.url());
  ASSERT_EQ(text.size(), 80u);
  EXPECT_EQ(text.substr(0, 10), "0123456789");
  EXPECT_EQ(text.substr(10), std::string(70, '\0'));
}

TEST_F(HttpProbeTest, LongBodyIsCutToItsFirstEightyCharacters) {
  std::string page;
  // The running number makes the lines differ, so a piece cut from further into the page would not
  // match its first 80 characters.
  for (int i = 0; page.size() < 5000; ++i) page += "<p>line " + std::to_string(i) + "</p>";
  LocalHttpServer server(replyWith(200, page));
  EXPECT_EQ(HttpProbe().getHtmlFromUri(server.url()), page.substr(0, 80));
}

TEST_F(HttpProbeTest, StatusUpTo298CountsAsOnlineEvenWithoutABody) {
  for (int status : {200, 204, 298}) {
    // With no body the 80 characters are all NUL, which still differs from the empty text that
    // means offline.
    LocalHttpServer server(replyWith(status));
    EXPECT_EQ(HttpProbe().getHtmlFromUri(server.url()), std::string(80, '\0')) << status;
  }
}

struct OfflineCase {
  const char* name;
  Reply reply;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OfflineCase.
void PrintTo(const OfflineCase& offline, std::ostream* out) {
  *out << offline.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// beside the fixture's.
class OfflineReplyTest : public HttpProbeTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineReplyTest, GivesEmptyText) {
  LocalHttpServer server(GetParam().reply);
  // Short, so that the stalling servers do not hold the test for the full five seconds.
  EXPECT_EQ(HttpProbe(300ms).getHtmlFromUri(server.url("/probe")), "");
}

// Status299 sends a body that would be accepted with 200, so the status alone turns it down. The
// names become part of the test names and must be unique, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Replies, OfflineReplyTest,
    ::testing::Values(OfflineCase{"Status299", replyWith(299, "0123456789")},
                      OfflineCase{"Status301", replyWith(301, "moved", "Location: /probe\r\n")},
                      OfflineCase{"Status404", replyWith(404, "not here")},
                      OfflineCase{"Status500", replyWith(500, "broken")},
                      OfflineCase{"StallsBeforeReplying", stallingBeforeReply()},
                      OfflineCase{"StallsMidBody", stallingMidBody()}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(HttpProbeTest, RedirectToAnOnlinePageIsNotFollowed) {
  LocalHttpServer online(replyWith(200, "0123456789"));
  LocalHttpServer redirecting(replyWith(301, "moved", "Location: " + online.url() + "\r\n"));
  // Shows that the target itself answers, so the empty text below can only come from not following
  // the redirect.
  ASSERT_EQ(HttpProbe().getHtmlFromUri(online.url()).size(), 80u);
  EXPECT_EQ(HttpProbe().getHtmlFromUri(redirecting.url()), "");
}

TEST_F(HttpProbeTest, NothingListeningGivesEmptyText) {
  std::string url;
  {
    LocalHttpServer closed(replyWith(200, "gone"));
    // Copied out because the server is destroyed at the end of this block, before the probe runs.
    url = closed.url();
  }
  EXPECT_EQ(HttpProbe(300ms).getHtmlFromUri(url), "");
}

TEST_F(HttpProbeTest, MalformedOrNonWebAddressesGiveEmptyText) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "not a url", ""}) {
    EXPECT_EQ(HttpProbe(300ms).getHtmlFromUri(url), "") << url;
  }
}

}  // namespace
}  // namespace kv
