#include <gtest/gtest.h>

#include "engine/services/GameServices.h"
#include "engine/services/SocialProfiles.h"
#include "game/store/StoreInit.h"
#include "tests/game/run/ScreenScenario.h"

namespace game::test {
namespace {

// Social profiles whose logins succeed or fail as the test says.
class ScriptedProfiles final : public kv::SocialProfiles {
 public:
  bool loginsWork = true;
  bool twitter = false;

  bool isLoggedIn(kv::SocialProvider provider) const override {
    return provider == kv::SocialProvider::Twitter && twitter;
  }
  void logIn(kv::SocialProvider provider, LoginDone done) override {
    // Only Twitter keeps a login state, so the Facebook button goes on saying Login whatever
    // happens to the other.
    if (provider == kv::SocialProvider::Twitter && loginsWork) twitter = true;
    if (done) done(loginsWork);
  }
  void logOut(kv::SocialProvider provider, LoginDone done) override {
    if (provider == kv::SocialProvider::Twitter) twitter = false;
    // The callback's value is the state after the call, logged out, and not whether logging out
    // worked.
    if (done) done(false);
  }
};

// Game services that can sign in, counting the leaderboard screens they show.
class SigningInServices final : public kv::GameServices {
 public:
  bool signedIn = false;
  int screensShown = 0;

  bool isSignedIn() const override { return signedIn; }
  void reportScore(const kv::ScoreReport&, ReportDone done) override {
    if (done) done(signedIn);
  }
  void authenticate(SignInDone done) override {
    signedIn = true;
    if (done) done(true);
  }
  bool showLeaderboards() override {
    // A call made while signed out counts nothing and returns false, so screensShown holds only
    // screens that really appeared.
    if (signedIn) ++screensShown;
    return signedIn;
  }
};

class MenuServicesTest : public ScreenScenario {
 protected:
  void SetUp() override {
    ScreenScenario::SetUp();
    kv::SocialProfiles::setCurrent(&profiles);
    StoreInit::StartGame();
    runFrames(3);
    // The tests tap buttons on this screen, so setup stops here if it is not up.
    ASSERT_TRUE(shows("HomeScreen"));
  }
  void TearDown() override {
    // The profiles object is a member of this fixture, so the global pointer to it is cleared
    // before the fixture goes away.
    kv::SocialProfiles::setCurrent(nullptr);
    kv::GameServices::setCurrent(nullptr);
    ScreenScenario::TearDown();
  }

  ScriptedProfiles profiles;
};

TEST_F(MenuServicesTest, TheLoginButtonsLogInAndOutAndSayWhichTheyWillDo) {
  EXPECT_EQ(textOf("HomeScreen/Twitter Login/Text"), "Login");
  ASSERT_TRUE(tap("Twitter Login"));
  EXPECT_EQ(textOf("HomeScreen/Twitter Login/Text"), "Logout");
  EXPECT_EQ(textOf("HomeScreen/Facebook Login/Text"), "Login");
  ASSERT_TRUE(tap("Twitter Login"));
  EXPECT_FALSE(profiles.twitter);
  EXPECT_EQ(textOf("HomeScreen/Twitter Login/Text"), "Login");

  // From here a login leaves the twitter flag false and reports failure, so the label must not
  // change and the notice must explain.
  profiles.loginsWork = false;
  ASSERT_TRUE(tap("Twitter Login"));
  EXPECT_EQ(textOf("HomeScreen/Twitter Login/Text"), "Login");
  EXPECT_EQ(textOf("MenuNotice"), "Could not log in to Twitter");
}

TEST_F(MenuServicesTest, LeaderboardsShowOnceSignedInAndSayWhyNotOffline) {
  ASSERT_TRUE(tap("LeaderboardsButton"));
  EXPECT_EQ(textOf("MenuNotice"), "Leaderboards need you signed in online");

  SigningInServices services;
  kv::GameServices::setCurrent(&services);
  ASSERT_TRUE(tap("LeaderboardsButton"));
  EXPECT_TRUE(services.signedIn);
  EXPECT_EQ(services.screensShown, 1) << "after signing in";
  ASSERT_TRUE(tap("LeaderboardsButton"));
  // The earlier tap left the count at 1; this one adds two, giving 3.
  EXPECT_EQ(services.screensShown, 3) << "signed in: shown, and again once authenticated";
}

}  // namespace
}  // namespace game::test
