/*
 * Runs driver scripts through runDriven without a window and checks the transcript, the exit
 * status and the error text. The fixture writes a small scene and its config into a scratch
 * folder, options() adds the script, and drive() runs it and collects the three results. Inside
 * the scene a DriveProbe turns input into label texts, which the script's own expect steps then
 * read, so a test mostly checks the driver by way of its scripts. Status 0 means that every step
 * passed, 1 that a step failed and 2 that the script could not be read or understood. The last
 * test drives the real game's assets instead of the small scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Registration.h"
#include "app/drive/DriveRun.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/PlayerData.h"
#include "game/store/GoodsInventory.h"
#include "tests/app/drive/DriveProbe.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

// A small scene to drive, on a 1280x720 screen: a camera looking at "Crate" (at the centre of
// the screen), a canvas of buttons, texts the probe writes to, and things a tap cannot reach.
constexpr const char* kMenuScene = R"({ "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5 } ] },
  { "name": "Crate", "components": [
      { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box", "size": [1, 1, 1] } ] } },
      { "type": "MeshRenderer", "materials": [ { "color": [1, 0.5, 0] } ] } ] },
  { "name": "Far Crate", "position": [100, 0, 0], "components": [
      { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "box", "size": [1, 1, 1] } ] } },
      { "type": "MeshRenderer", "materials": [ { "color": [1, 0.5, 0] } ] } ] },
  { "name": "Probe", "components": [ { "type": "DriveProbe" } ] },
  { "name": "Dormant", "active": false },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "PlayButton", "components": [
          { "type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 80] },
          { "type": "Image" },
          { "type": "Button", "onClick": [ { "find": "Probe", "method": "Play" } ] } ] },
      { "name": "Covered", "components": [
          { "type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [100, 100] },
          { "type": "Image" }, { "type": "Button" } ] },
      { "name": "Cover", "components": [
          { "type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [160, 160] },
          { "type": "Image" } ] },
      { "name": "Tiny", "components": [
          { "type": "RectTransform", "sizeDelta": [0, 0] }, { "type": "Image" } ] },
      { "name": "Overboard", "components": [
          { "type": "RectTransform", "anchoredPosition": [2000, 0] }, { "type": "Image" } ] },
      { "name": "Label", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [600, 40] },
          { "type": "Text", "text": "idle" } ] },
      { "name": "Touches", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, 250], "sizeDelta": [600, 40] },
          { "type": "Text" } ] },
      { "name": "Focus", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [600, 40] },
          { "type": "Text" } ] },
      { "name": "Frames", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [600, 40] },
          { "type": "Text" } ] } ] },
  { "name": "Hidden Canvas", "components": [ { "type": "Canvas", "enabled": false } ],
    "children": [ { "name": "HiddenButton", "components": [
        { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ] }
] })";

// Loaded by the probe's Play, on top of the menu. SecondMarker exists in this scene alone, so
// finding it shows that the objects were loaded and not just the scene's name.
constexpr const char* kSecondScene = R"({ "objects": [ { "name": "SecondMarker" } ] })";

// What one run leaves behind. A failing step is reported in the transcript, mistakes in the script
// itself in errors.
struct Drive {
  int status = 0;
  std::string transcript;
  std::string errors;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and with
// no stored player data.
class DriverTest : public ::testing::Test {
 protected:
  // The types are registered here because the scene names its components by type, DriveProbe among
  // them, and they must be known before a run loads it. Only Menu is listed in buildScenes; Second
  // is still found when Play asks for it.
  DriverTest() {
    registerComponents();
    TypeRegistry::instance().add<test::DriveProbe>();
    write("assets/config.json", R"({ "buildScenes": ["Menu"] })");
    write("assets/scenes/Menu.json", kMenuScene);
    write("assets/scenes/Second.json", kSecondScene);
  }

  // Makes the parent folders first, since the scratch folder has no assets/scenes when the
  // constructor writes there.
  void write(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = folder_ / relative;
    std::filesystem::create_directories(file.parent_path());
    test::writeFile(file, text);
  }

  // Saves the script and returns options for a headless run of the menu scene. Tests that need to
  // change an option, such as the script's path, start from here and use the other drive().
  DriveRunOptions options(const std::string& script) {
    write("script.txt", script);
    DriveRunOptions run;
    run.assetsRoot = folder_ / "assets";
    // A test can fill this same folder before the run to give the player a past, as the inventory
    // test does with path("data").
    run.dataDir = folder_ / "data";
    run.scene = "Menu";
    run.script = folder_ / "script.txt";
    run.headless = true;
    return run;
  }

  // Static because it needs nothing from the fixture: all it uses is in the options. The streams
  // are local, so two runs in one test do not mix their output.
  static Drive drive(const DriveRunOptions& run) {
    std::ostringstream transcript;
    std::ostringstream errors;
    const int status = runDriven(run, transcript, errors);
    return {status, transcript.str(), errors.str()};
  }

  Drive drive(const std::string& script) { return drive(options(script)); }

  std::filesystem::path path(const std::string& relative) const { return folder_ / relative; }

 private:
  test::ScratchDirectory folder_;
};

// The expected touch follows from the layout: the button is anchored 300 left of the middle of a
// 1280x720 screen, so its centre is 640 - 300 = 340 across and 360 up. The last two steps read the
// two stores that Play writes, "Played" from Settings and "Plays" from SecureSettings.
TEST_F(DriverTest, ATapPressesAndLiftsAtAButtonsCentre) {
  const Drive run = drive(
      "expect text \"Label\" \"^idle$\"\n"
      "expect no-scene \"Second\"\n"
      "tap \"PlayButton\"\n"
      "expect text \"Label\" \"^played 1$\"\n"
      "expect text \"Touches\" \"^ended 340 360 touch$\"\n"
      "expect scene \"Second\"\n"
      "expect object \"SecondMarker\"\n"
      "expect setting \"Played\" \"^1$\"\n"
      "expect record \"Plays\" \"^1$\"\n");
  // Compared whole, so this also fixes the format: each step is numbered from 1 and echoed as it
  // was written, quotes included.
  EXPECT_EQ(run.transcript,
            "ok 1 expect text \"Label\" \"^idle$\"\n"
            "ok 2 expect no-scene \"Second\"\n"
            "ok 3 tap \"PlayButton\"\n"
            "ok 4 expect text \"Label\" \"^played 1$\"\n"
            "ok 5 expect text \"Touches\" \"^ended 340 360 touch$\"\n"
            "ok 6 expect scene \"Second\"\n"
            "ok 7 expect object \"SecondMarker\"\n"
            "ok 8 expect setting \"Played\" \"^1$\"\n"
            "ok 9 expect record \"Plays\" \"^1$\"\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
}

// Same button and same point as in the tap test; only the kind of input, the last word of the
// probe's text, differs.
TEST_F(DriverTest, AClickTapsWithTheMouseWhereATapWouldUseAFinger) {
  const Drive run = drive(
      "click \"PlayButton\"\n"
      "expect text \"Label\" \"^played 1$\"\n"
      "expect text \"Touches\" \"^ended 340 360 mouse$\"\n");
  EXPECT_EQ(run.status, 0) << run.transcript << run.errors;
}

// Crate has no RectTransform, so its place on the screen has to come from the camera. It sits at
// the origin, straight ahead of the camera, which gives the middle, 640 360. Tiny and HiddenButton
// lie there too but do not block the tap: one has no size, the other's canvas is off. The names
// without quotes show that quotes are optional for single words.
TEST_F(DriverTest, ATapOnASceneObjectLandsWhereTheCameraShowsIt) {
  const Drive run = drive("tap Crate\nexpect text Touches \"^ended 640 360 touch$\"\n");
  EXPECT_EQ(run.transcript, "ok 1 tap Crate\nok 2 expect text Touches \"^ended 640 360 touch$\"\n");
  EXPECT_EQ(run.status, 0);
}

// The step as it stands in the script, and the reason expected after the colon on its "not ok"
// line.
struct FailingStep {
  const char* step;
  const char* why;
};

// A script of one failing step: the line names the step and what the game shows instead.
class DriverFailureTest : public DriverTest, public ::testing::WithParamInterface<FailingStep> {};

// Puts the failing step between two that would pass. The transcript is compared whole, so a line
// for the third step would fail the test: a run ends at its first failure.
TEST_P(DriverFailureTest, StopsAtTheStepWithWhatTheGameShows) {
  const Drive run = drive(std::string("expect object \"Crate\"\n") + GetParam().step + "\n" +
                          "expect object \"Crate\"\n");
  EXPECT_EQ(run.transcript, std::string("ok 1 expect object \"Crate\"\nnot ok 2 ") +
                                GetParam().step + ": " + GetParam().why + "\n");
  EXPECT_EQ(run.status, 1);
}

// The reasons follow from kMenuScene. Overboard's centre is at 640 + 2000 = 2640, beyond the 1280
// pixels of the screen. Cover shares Covered's centre, is larger (160 against 100) and comes later
// in the canvas, so it takes the tap. Far Crate stands at x = 100, far outside an orthographic
// view of size 5. The stored values are missing and the balance is 0 because nothing has pressed
// PlayButton or given coins; changing the scene can change these messages.
INSTANTIATE_TEST_SUITE_P(
    Steps, DriverFailureTest,
    ::testing::Values(
        FailingStep{"tap \"Nowhere\"", "there is no object \"Nowhere\" in the loaded scenes"},
        FailingStep{"tap \"Dormant\"", "\"Dormant\" in \"Menu\" is not active"},
        FailingStep{"tap \"HiddenButton\"",
                    "\"HiddenButton\" is hidden: the canvas \"Hidden Canvas\" is off"},
        FailingStep{"tap \"Tiny\"", "\"Tiny\" is hidden: it has no size"},
        FailingStep{"tap \"Overboard\"", "\"Overboard\" is hidden: its centre is off the screen"},
        FailingStep{"tap \"Covered\"", "\"Covered\" is covered by \"Cover\""},
        FailingStep{"tap \"Far Crate\"", "\"Far Crate\" is hidden: no camera sees it"},
        FailingStep{"touch MOVE 4 0.5 0.5", "finger 4 is not down"},
        FailingStep{"expect scene \"Equip\"", "loaded scenes are \"Menu\""},
        FailingStep{"expect no-scene \"Menu\"", "\"Menu\" is loaded"},
        FailingStep{"expect object \"Dormant\"", "\"Dormant\" in \"Menu\" is not active"},
        FailingStep{"expect no-object \"Label\"", "\"Label\" is active in \"Menu\""},
        FailingStep{"expect text \"Label\" \"^played\"", "the text of \"Label\" is \"idle\""},
        FailingStep{"expect text \"Probe\" \".\"", "\"Probe\" shows no text"},
        FailingStep{"expect setting \"Played\" \"1\"", "\"Played\" is not stored"},
        FailingStep{"expect record \"Plays\" \"1\"", "\"Plays\" is not stored"},
        FailingStep{"expect balance \"coin_currency\" 10", "the balance of \"coin_currency\" is 0"},
        FailingStep{"expect equipped \"a_default_spaceship\"",
                    "\"a_default_spaceship\" is not equipped"},
        FailingStep{"expect time-scale 0", "the time scale is 1"},
        FailingStep{"give \"no_such_item\" 5", "No item \"no_such_item\" in the catalogue"},
        FailingStep{"wait-until text \"Label\" \"arrived\" timeout 0.5",
                    "after 0.5 s, the text of \"Label\" is \"idle\""}));

// Coins add up, 300 + 200 = 500, but a ship is held once: giving 3 leaves a balance of 1.
TEST_F(DriverTest, GiveCreditsTheInventoryAsTheGameDoes) {
  const Drive run = drive(
      "give \"coin_currency\" 300\n"
      "give \"coin_currency\" 200\n"
      "expect balance \"coin_currency\" 500\n"
      "give \"b_black_beauty_spaceship\" 3\n"
      "expect balance \"b_black_beauty_spaceship\" 1\n");
  EXPECT_EQ(run.status, 0) << run.transcript;
}

// A replay gives what its recording's `give` steps gave, before the frames they came before,
// and stops where the inventory refuses.
TEST_F(DriverTest, AReplaysGiftsCreditTheInventoryBeforeTheirFrames) {
  // The balance is 30 after the first gift and 30 + 12 = 42 after the second. The unknown item
  // then fails step 5 with the inventory's own message, so status 1 is the expected end here.
  const Drive run = drive(
      "at 0 give \"coin_currency\" 30\n"
      "expect balance \"coin_currency\" 30\n"
      "at 2 give \"coin_currency\" 12\n"
      "expect balance \"coin_currency\" 42\n"
      "at 3 give \"no_such_item\" 1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.transcript.find("ok 4 expect balance \"coin_currency\" 42\n"
                                "not ok 5 at 3 give \"no_such_item\" 1: No item "
                                "\"no_such_item\" in the catalogue\n"),
            std::string::npos)
      << run.transcript;
}

// The expect steps name no type, so each value has to come back as text from the way it was
// stored: -12 with its sign, 49.5 with its fraction, true as a word.
TEST_F(DriverTest, SetRecordStoresEachTypeAsTheGameReadsIt) {
  const Drive run = drive(
      "set-record \"HighScore\" int -12\n"
      "set-record \"DistanceLifetime\" float 49.5\n"
      "set-record \"Has_PrizeShip1\" bool true\n"
      "set-record \"Mission1\" text \"Type7\"\n"
      "expect record \"HighScore\" \"^-12$\"\n"
      "expect record \"DistanceLifetime\" \"^49.5$\"\n"
      "expect record \"Has_PrizeShip1\" \"^true$\"\n"
      "expect record \"Mission1\" \"^Type7$\"\n");
  EXPECT_EQ(run.status, 0) << run.transcript;
}

TEST_F(DriverTest, TouchesMoveAFingerAcrossTheScreenInFractions) {
  const Drive run = drive(
      "touch DOWN 3 0.25 0.5\n"
      "expect text \"Touches\" \"^began 320 360 touch$\"\n"
      "touch MOVE 3 0.75 0.25\n"
      "expect text \"Touches\" \"^moved 960 180 touch$\"\n"
      "touch UP 3 0.5 1\n"
      "expect text \"Touches\" \"^ended 640 720 touch$\"\n"
      "touch DOWN 3 0 0\n"
      "touch DOWN 3 0 0\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.transcript.find("ok 6 expect text \"Touches\" \"^ended 640 720 touch$\"\n"
                                "ok 7 touch DOWN 3 0 0\n"
                                "not ok 8 touch DOWN 3 0 0: finger 3 is down already\n"),
            std::string::npos)
      << run.transcript;
}

// Each Escape flips the probe's time scale, and the key's name is matched whatever its case. One
// focus-loss step brings both the loss and the return, hence "lost 1 back 1", and cancels finger
// 0, so the MOVE after it must fail. That MOVE is step 9: the # line is not counted.
TEST_F(DriverTest, KeysAndFocusLossReachTheGameAsTheDesktopsWould) {
  const Drive run = drive(
      "key Escape\n"
      "expect time-scale 0\n"
      "key \"escape\"\n"
      "expect time-scale 1\n"
      "touch DOWN 0 0.5 0.5\n"
      "focus-loss\n"
      "expect text \"Focus\" \"^lost 1 back 1$\"\n"
      "expect text \"Touches\" \"^cancelled\"\n"
      "# the focus loss let go of the finger\n"
      "touch MOVE 0 0.5 0.5\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.transcript.find("ok 8 expect text \"Touches\" \"^cancelled\"\n"
                                "not ok 9 touch MOVE 0 0.5 0.5: finger 0 is not down\n"),
            std::string::npos)
      << run.transcript;
}

// A recording's lines: each event goes in before the frame it names, in pixels of the screen
// the settings gave, and the steps after it see the game as that frame begins.
TEST_F(DriverTest, AReplaysEventsGoInBeforeTheFramesTheyName) {
  // Frames count from 0, so at "at 4" frames 0 to 3 have run and the probe shows 4. The move
  // queued there is not seen yet: the text is still the press of frame 3, and "moved" appears only
  // at "at 5", once frame 4 has run. A press that names no kind is a touch. After the change to
  // 640x480, 0.5 0.5 lands on 320 240.
  const Drive run = drive(
      "screen 800 600\n"
      "at 0 focus lost\n"
      "at 0 focus gained\n"
      "at 3 press 2 100 200.5 mouse\n"
      "at 4 move 2 400.75 300\n"
      "expect text \"Frames\" \"^4$\"\n"
      "expect text \"Touches\" \"^began 100 200 mouse$\"\n"
      "at 5 lift 2 790 590\n"
      "expect text \"Touches\" \"^moved 400 300 mouse$\"\n"
      "at 6 key-down escape\n"
      "expect text \"Touches\" \"^ended 790 590 mouse$\"\n"
      "at 6 key-up \"Escape\"\n"
      "at 7 press 0 1 1\n"
      "at 8 let-go\n"
      "at 9 screen 640 480\n"
      "expect time-scale 0\n"
      "expect text \"Touches\" \"^cancelled 1 1 touch$\"\n"
      "expect text \"Focus\" \"^lost 1 back 1$\"\n"
      "touch DOWN 4 0.5 0.5\n"
      "expect text \"Touches\" \"^began 320 240 touch$\"\n"
      "at 9 let-go\n");
  EXPECT_EQ(run.status, 1);
  // The touch DOWN step runs frame 9, so the game is at frame 10 and an event for frame 9 comes
  // too late. The opening screen line is a setting and gets no number, which makes the script's
  // 21st line step 20.
  EXPECT_NE(run.transcript.find("ok 17 expect text \"Focus\" \"^lost 1 back 1$\"\n"
                                "ok 18 touch DOWN 4 0.5 0.5\n"
                                "ok 19 expect text \"Touches\" \"^began 320 240 touch$\"\n"
                                "not ok 20 at 9 let-go: the game is at frame 10 already\n"),
            std::string::npos)
      << run.transcript;
}

TEST_F(DriverTest, WaitsCountTheGamesClockAndWaitUntilPollsEveryFrame) {
  // The first step comes after the first frame; a second at 90 frames a second is 90 frames.
  const Drive run = drive(
      "expect text \"Frames\" \"^1$\"\n"
      "wait 1\n"
      "expect text \"Frames\" \"^91$\"\n"
      "tap \"PlayButton\"\n"
      "key Escape\n"
      "# paused, the game's time stands still but the clock of waits goes on\n"
      "wait 3\n"
      "expect text \"Label\" \"^played 1$\"\n"
      "key Escape\n"
      "wait-until text \"Label\" \"^arrived$\" timeout 2.5\n"
      "wait 0\n");
  // The 3 s wait outlasts the 2 s delay that Play gives Arrive, yet the label still reads "played
  // 1", so the delay stands still during the pause. After the second Escape up to 2 s remain,
  // which the timeout of 2.5 covers. A wait of 0 is valid and passes.
  EXPECT_EQ(run.transcript,
            "ok 1 expect text \"Frames\" \"^1$\"\n"
            "ok 2 wait 1\n"
            "ok 3 expect text \"Frames\" \"^91$\"\n"
            "ok 4 tap \"PlayButton\"\n"
            "ok 5 key Escape\n"
            "ok 6 wait 3\n"
            "ok 7 expect text \"Label\" \"^played 1$\"\n"
            "ok 8 key Escape\n"
            "ok 9 wait-until text \"Label\" \"^arrived$\" timeout 2.5\n"
            "ok 10 wait 0\n");
  EXPECT_EQ(run.status, 0);
}

TEST_F(DriverTest, BalancesAndEquippedGoodsAreReadFromThePlayersInventory) {
  {
    // This block ends before the run starts, so the inventory and the player data are closed by
    // the time the driver opens the same folder. The inventory uses the database of data and must
    // be declared after it, to be destroyed first.
    PlayerData data(path("data"));
    game::GoodsInventory inventory(data.database());
    ASSERT_TRUE(inventory.GiveDefaultGoods());
    ASSERT_TRUE(inventory.Give("coin_currency", 120));
  }
  // The first two steps read what was stored above. The third fails on purpose, to show that the
  // message also names the ship that is equipped.
  const Drive run = drive(
      "expect balance \"coin_currency\" 120\n"
      "expect equipped \"a_default_spaceship\"\n"
      "expect equipped \"b_black_beauty_spaceship\"\n");
  EXPECT_EQ(run.transcript,
            "ok 1 expect balance \"coin_currency\" 120\n"
            "ok 2 expect equipped \"a_default_spaceship\"\n"
            "not ok 3 expect equipped \"b_black_beauty_spaceship\": \"b_black_beauty_spaceship\" "
            "is not equipped; \"a_default_spaceship\" is\n");
}

TEST_F(DriverTest, AScreenshotWritesThePngOfTheLastFrame) {
  const std::string file = path("shot.png").string();
  // The second path leads into a folder that does not exist: the driver does not create it but
  // fails the step and names the path.
  const Drive run = drive("screenshot \"" + file + "\"\nscreenshot \"no/such/folder/shot.png\"\n");
  EXPECT_EQ(run.transcript, "ok 1 screenshot \"" + file +
                                "\"\nnot ok 2 screenshot \"no/such/folder/shot.png\": the "
                                "screenshot could not be written to no/such/folder/shot.png\n");
  // A PNG file begins with the byte 0x89 followed by the letters PNG, so the comparison starts at
  // index 1.
  EXPECT_EQ(test::readFile(file).substr(1, 3), "PNG");
}

TEST_F(DriverTest, AScriptWithMistakesRunsNothingAndListsThemByLine) {
  const DriveRunOptions run = options("tap PlayButton\nwiat 1\nexpect text Label\n");
  const Drive result = drive(run);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.transcript, "");
  const std::string file = run.script.string();
  EXPECT_EQ(
      result.errors,
      file +
          ":2: unknown step \"wiat\" (steps: wait, wait-until, expect, tap, click, touch, key, "
          "stick, focus-loss, autopilot, screenshot, give, set-record, at, seed, screen, "
          "start-scene, "
          "start-sector)\n" +
          file + ":3: missing REGEX (expect text NAME REGEX)\n");

  // A copy that differs only in its script path. An unreadable script ends with the same status 2,
  // but its message has no line number to give.
  DriveRunOptions missing = run;
  missing.script = path("nothing-here.txt");
  const Drive unread = drive(missing);
  EXPECT_EQ(unread.status, 2);
  EXPECT_EQ(unread.errors,
            "kavorel: the driver script " + missing.script.string() + " cannot be read\n");
}

// The real game from its launch scene: the home screen comes up, the scripted player takes the
// run from there, and the driver hands the fingers back.
TEST(DriverGameTest, DrivesTheGameFromItsLaunchSceneWithTheAutopilot) {
  ::setenv("no_proxy", "127.0.0.1", 1);
  registerComponents();
  test::ScratchDirectory data;
  test::ScratchDirectory scripts;
  test::ClosedLocalPort closedPort;
  // Kept in a folder of its own, so the game starts with an empty data folder, as for a new
  // player.
  const std::filesystem::path script = scripts / "flow.txt";
  // No step taps anything, so it is the autopilot that has to leave the home screen within 5 s.
  // "Level 1-1" is expected both while HomeScreen is up and after the autopilot is off: the run
  // takes place in the scene that was already loaded.
  test::writeFile(script,
                  "wait-until object \"HomeScreen\" timeout 20\n"
                  "expect scene \"Level 1-1\"\n"
                  "autopilot on\n"
                  "wait-until no-object \"HomeScreen\" timeout 5\n"
                  "wait 2\n"
                  "autopilot off\n"
                  "expect scene \"Level 1-1\"\n"
                  "expect no-scene \"Home\"\n");
  // The scene is left unset, unlike in the fixture's options, so the game picks its own launch
  // scene.
  DriveRunOptions run;
  run.assetsRoot = KAVOREL_SOURCE_ASSETS;
  run.dataDir = data.path();
  run.probeUrl = closedPort.url();
  run.script = script;
  run.headless = true;
  std::ostringstream transcript;
  std::ostringstream errors;
  EXPECT_EQ(runDriven(run, transcript, errors), 0) << transcript.str();
  EXPECT_EQ(transcript.str(),
            "ok 1 wait-until object \"HomeScreen\" timeout 20\n"
            "ok 2 expect scene \"Level 1-1\"\n"
            "ok 3 autopilot on\n"
            "ok 4 wait-until no-object \"HomeScreen\" timeout 5\n"
            "ok 5 wait 2\n"
            "ok 6 autopilot off\n"
            "ok 7 expect scene \"Level 1-1\"\n"
            "ok 8 expect no-scene \"Home\"\n");
}

}  // namespace
}  // namespace kv::app
