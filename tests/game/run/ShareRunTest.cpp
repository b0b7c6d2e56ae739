/*
 * Checks the wording of a shared run and the path from the retry screen's share button to a saved
 * or posted message. The fixture first takes the ship to its death and waits for the retry screen,
 * then fixes the score and distance so that the expected text is known. With no account installed,
 * confirming writes the text to a folder. With the fake account installed as the current social
 * service, a tap first asks for a login, and the confirmation comes only once that login has
 * succeeded. The fake keeps the login callback until a test fires it, so each test decides when,
 * and with what result, the login ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/SocialProfiles.h"
#include "engine/ui/Button.h"
#include "game/run/RunSummaryText.h"
#include "game/social/SocialPanels.h"
#include "tests/game/run/ScreenScenario.h"
#include "tests/support/FileBytes.h"

namespace game::test {
namespace {

TEST(ShareTextTest, TheScoreInItsShortestFormAndTheDistanceWithOneDecimal) {
  struct Case {
    float score;
    float miles;
    const char* text;
  };
  // 12345678 is below 2^24 (16777216), so a float holds it exactly and all eight digits must
  // appear, with no exponent. The distance is rounded, not cut: 15.04 gives 15.0 and 0.96 gives
  // 1.0.
  const Case cases[] = {
      {950.0f, 15.0f, "Scored 950 points and flew 15.0 miles #zarnok"},
      {950.5f, 15.04f, "Scored 950.5 points and flew 15.0 miles #zarnok"},
      {0.0f, 0.0f, "Scored 0 points and flew 0.0 miles #zarnok"},
      {12345678.0f, 0.96f, "Scored 12345678 points and flew 1.0 miles #zarnok"},
  };
  for (const Case& c : cases) EXPECT_EQ(shareText(c.score, c.miles), c.text);
}

// A Twitter login that completes when the test says, and a record of what was posted.
class TwitterAccount final : public kv::SocialProfiles {
 public:
  bool loggedIn = false;
  LoginDone pendingLogin;
  int loginsAsked = 0;
  std::vector<std::string> posts;

  bool isLoggedIn(kv::SocialProvider provider) const override {
    return provider == kv::SocialProvider::Twitter && loggedIn;
  }
  void logIn(kv::SocialProvider, LoginDone done) override {
    ++loginsAsked;
    // A second request replaces the callback of the first, so only the latest one is answered.
    pendingLogin = std::move(done);
  }
  void logOut(kv::SocialProvider, LoginDone done) override {
    loggedIn = false;
    if (done) done(false);
  }
  void completeLogin() {
    // Set before the callback runs, so that code asking isLoggedIn from inside it already gets
    // true.
    loggedIn = true;
    if (pendingLogin) pendingLogin(true);
    pendingLogin = nullptr;
  }

 protected:
  void post(kv::SocialProvider, const std::string& message, const std::string&,
            const std::vector<std::uint8_t>&) override {
    // Just the message is recorded, and success is reported before post returns, so a test sees
    // the result without any network delay.
    posts.push_back(message);
    shared({true, "https://example.test/s/abc", "Shared"});
  }
};

// The retry screen's share button, through the confirmation.
class ShareRunTest : public ScreenScenario {
 protected:
  void SetUp() override {
    ScreenScenario::SetUp();
    installSocialScreens();
    quietStage();
    dieAndWaitForRetry();
    // Set after the death, because flying adds to the distance and would spoil the exact text the
    // tests compare.
    PlayerController::totalScore = 950;
    PlayerController::totalDistanceTravelled = 15.0f;
  }
  void TearDown() override {
    // The fake account is a local of the test body and is gone by now, so the pointer to it is
    // cleared before the base teardown runs.
    kv::SocialProfiles::setCurrent(nullptr);
    ScreenScenario::TearDown();
  }
  bool shareButtonTakesTaps() {
    kv::SceneObject* share = world().find(kv::Name("TwitterShareButton"));
    const auto* button = share ? share->getComponent<kv::Button>() : nullptr;
    return button && button->interactable;
  }
  std::filesystem::path sharesFolder() const { return data.path() / "shares"; }
};

TEST_F(ShareRunTest, OfflineTheConfirmedRunIsSavedInTheDataFolderAndTheButtonIsSpent) {
  ASSERT_TRUE(shareButtonTakesTaps());
  ASSERT_TRUE(tap("TwitterShareButton"));
  ASSERT_TRUE(shows("ShareConfirmation"));
  EXPECT_EQ(textOf("ShareConfirmation/Window/Message"),
            "Scored 950 points and flew 15.0 miles #zarnok");
  EXPECT_FALSE(shareButtonTakesTaps()) << "one share per retry screen";
  EXPECT_FALSE(std::filesystem::exists(sharesFolder())) << "nothing before the confirmation";

  ASSERT_TRUE(tap("PostButton"));
  const std::string status = textOf("ShareConfirmation/Window/Status");
  // An assertion rather than an expectation, because the substr below throws if the status is
  // shorter than the nine characters of the prefix.
  ASSERT_TRUE(status.starts_with("Saved to ")) << status;
  const std::filesystem::path saved = status.substr(std::string("Saved to ").size());
  EXPECT_EQ(saved.parent_path(), sharesFolder());
  EXPECT_EQ(kv::test::readFile(saved), "Scored 950 points and flew 15.0 miles #zarnok")
      << "a headless run has no picture: the text alone";
  // The button that cancels before posting closes the window afterwards; only its label changes.
  EXPECT_EQ(textOf("ShareConfirmation/Window/CancelButton/Text"), "DONE");
  ASSERT_TRUE(tap("CancelButton"));
  EXPECT_FALSE(shows("ShareConfirmation"));
}

TEST_F(ShareRunTest, ACancelledOrEscapedConfirmationSharesNothing) {
  ASSERT_TRUE(tap("TwitterShareButton"));
  ASSERT_TRUE(tap("CancelButton"));
  EXPECT_FALSE(shows("ShareConfirmation"));
  EXPECT_TRUE(shows("RetryUI"));
  EXPECT_FALSE(std::filesystem::exists(sharesFolder()));

  // Escape closes a confirmation, not the retry screen under it.
  controller->DoTwitterPostStory();
  // This confirmation is opened through the controller because showing the first one made the
  // share button stop taking taps.
  runFrames(1);
  ASSERT_TRUE(shows("ShareConfirmation"));
  key(kv::Key::Escape);
  EXPECT_FALSE(shows("ShareConfirmation"));
  EXPECT_TRUE(shows("RetryUI"));
  EXPECT_FALSE(std::filesystem::exists(sharesFolder()));
}

TEST_F(ShareRunTest, LoggedOutItLogsInAndPostsOnceWhenTheLoginCompletes) {
  TwitterAccount twitter;
  kv::SocialProfiles::setCurrent(&twitter);
  // Two taps before the login completes: two polls, one post.
  ASSERT_TRUE(tap("TwitterShareButton"));
  ASSERT_TRUE(tap("TwitterShareButton"));
  // Both taps reach logIn, so the button stays usable while a login is pending.
  EXPECT_EQ(twitter.loginsAsked, 2);
  EXPECT_EQ(textOf("RetryUI/TwitterShareButton/Text"), "LOGGING IN");
  seconds(3.0);
  EXPECT_FALSE(shows("ShareConfirmation")) << "a login that has not completed posts nothing";

  twitter.completeLogin();
  seconds(1.2);
  ASSERT_TRUE(shows("ShareConfirmation"));
  EXPECT_FALSE(shareButtonTakesTaps());
  ASSERT_TRUE(tap("PostButton"));
  // Leaves time for the second tap's poll to post as well, which would make the count below two.
  seconds(3.0);
  ASSERT_EQ(twitter.posts.size(), 1u);
  EXPECT_EQ(twitter.posts[0], "Scored 950 points and flew 15.0 miles #zarnok");
  const std::string status = textOf("ShareConfirmation/Window/Status");
  EXPECT_TRUE(status.starts_with("Shared at https://example.test/s/abc")) << status;
}

TEST_F(ShareRunTest, AFailedLoginSaysSoAndTheButtonStaysToTryAgain) {
  TwitterAccount twitter;
  kv::SocialProfiles::setCurrent(&twitter);
  ASSERT_TRUE(tap("TwitterShareButton"));
  // Fired directly because completeLogin would also mark the account as logged in.
  twitter.pendingLogin(false);
  twitter.pendingLogin = nullptr;
  runFrames(1);
  EXPECT_EQ(textOf("RetryUI/TwitterShareButton/Text"), "LOGIN FAILED");
  EXPECT_TRUE(shareButtonTakesTaps());
  seconds(3.0);
  EXPECT_FALSE(shows("ShareConfirmation"));
  EXPECT_TRUE(twitter.posts.empty());
}

}  // namespace
}  // namespace game::test
