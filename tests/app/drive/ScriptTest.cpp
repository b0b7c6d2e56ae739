/*
 * Checks how readScript turns the text of a drive script into a ScriptReading, which holds a list
 * of errors with their lines and messages, and a Script with steps, settings and two flags. No
 * step is run here: the tests look at the returned value alone. A table of faulty lines fixes the
 * wording of the messages. The tests after it cover what needs a whole script: several mistakes at
 * once, line numbers, quoting, settings, and the flags draws and frameLocked.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/drive/Script.h"

namespace kv::app::drive {
namespace {

// One row of the mistake table: a faulty line and the complete message expected for it.
struct BadLine {
  // Written without its newline, which the test adds when it builds the script.
  const char* line;
  // Compared as a whole, so rewording a message or a usage text in the reader means changing the
  // rows that hold it too.
  const char* error;
};

// Each line alone is a script with one mistake; the message names the problem and the usage.
class ScriptMistakeTest : public ::testing::TestWithParam<BadLine> {};

// The faulty line is put behind a comment, a blank line and a good step. The count of exactly one
// error shows that none of those three is taken for a mistake, and that one bad line does not give
// several messages.
TEST_P(ScriptMistakeTest, IsReportedWithItsLineBeforeAnythingRuns) {
  // Comment and blank lines count towards the line number: comment 1, blank 2, wait 3, so the
  // faulty line is 4.
  const std::string script = std::string("# a comment\n\nwait 1\n") + GetParam().line + "\n";
  const ScriptReading reading = readScript(script);
  // An ASSERT, not an EXPECT, because the next lines read errors[0] and must not run on an empty
  // list.
  ASSERT_EQ(reading.errors.size(), 1u);
  EXPECT_EQ(reading.errors[0].line, 4);
  EXPECT_EQ(reading.errors[0].message, GetParam().error);
}

// The rows go through the layers of reading a line: the step's name, then the quoting, then the
// number, type and range of the arguments. A quoted number is refused where a number is due, as in
// wait "2". A value of the wrong kind and one out of range get different messages: FINGER 1.5 is
// not whole, while FINGER 10 is whole but above 9. The unknown step, condition and event messages
// list all known names, so adding a name to one of those lists changes its row here.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptMistakeTest,
    ::testing::Values(
        BadLine{"wiat 2",
                "unknown step \"wiat\" (steps: wait, wait-until, expect, tap, click, touch, key, "
                "stick, focus-loss, autopilot, screenshot, give, set-record, at, seed, screen, "
                "start-scene, "
                "start-sector)"},
        BadLine{"wait", "missing SECONDS (wait SECONDS)"},
        BadLine{"wait two", "SECONDS must be a number, not \"two\" (wait SECONDS)"},
        BadLine{"wait \"2\"", "SECONDS must be a number, not \"2\" (wait SECONDS)"},
        BadLine{"wait -1", "SECONDS must be from 0 to 3600, not -1 (wait SECONDS)"},
        BadLine{"wait 1 2", "unexpected \"2\" (wait SECONDS)"},
        BadLine{"tap", "missing NAME (tap NAME)"},
        BadLine{"tap \"Play", "a quoted text is not closed"},
        BadLine{"tap \"Play\"Button", "a quoted text runs into the next word"},
        BadLine{"tap Play\"Button\"", "a quote inside the word \"Play\""},
        BadLine{"touch PRESS 0 0.5 0.5",
                "the touch must be one of DOWN, MOVE, UP, not \"PRESS\" (touch DOWN|MOVE|UP "
                "FINGER X Y)"},
        BadLine{"touch DOWN 10 0.5 0.5",
                "FINGER must be from 0 to 9, not 10 (touch DOWN|MOVE|UP FINGER X Y)"},
        BadLine{"touch DOWN 1.5 0.5 0.5",
                "FINGER must be a whole number, not 1.5 (touch DOWN|MOVE|UP FINGER X Y)"},
        BadLine{"touch MOVE 0 0.5 1.5",
                "Y must be from 0 to 1, not 1.5 (touch DOWN|MOVE|UP FINGER X Y)"},
        BadLine{"key \"Hyper\"", "the game knows no key \"Hyper\" (key NAME)"},
        BadLine{"focus-loss now", "unexpected \"now\" (focus-loss)"},
        BadLine{"autopilot maybe",
                "the autopilot must be one of on, off, not \"maybe\" (autopilot on|off)"},
        BadLine{"set-record \"HighScore\" number 5",
                "TYPE must be one of int, float, bool, text, not \"number\" (set-record KEY "
                "int|float|bool|text VALUE)"},
        BadLine{"set-record \"HighScore\" int 5.5",
                "VALUE must be a whole number, not 5.5 (set-record KEY int|float|bool|text VALUE)"},
        BadLine{"set-record \"Has_PrizeShip1\" bool yes",
                "VALUE must be one of true, false, not \"yes\" (set-record KEY "
                "int|float|bool|text VALUE)"},
        BadLine{"set-record \"Mission1\" text",
                "missing VALUE (set-record KEY int|float|bool|text VALUE)"},
        BadLine{"expect", "missing what to expect (expect CONDITION)"},
        BadLine{"expect colour \"Sky\"",
                "cannot expect \"colour\" (known: scene, no-scene, object, no-object, text, "
                "setting, record, balance, equipped, time-scale, flight-speed, spawning, hash) "
                "(expect CONDITION)"},
        BadLine{"expect text \"Score\"", "missing REGEX (expect text NAME REGEX)"},
        BadLine{"expect balance \"coin_currency\" many",
                "N must be a number, not \"many\" (expect balance ITEM N)"},
        BadLine{"expect time-scale", "missing X (expect time-scale X)"},
        BadLine{"wait-until scene \"Home\" timeout",
                "missing timeout (wait-until scene NAME [timeout SECONDS])"},
        BadLine{"wait-until scene \"Home\" soon",
                "unexpected \"soon\" (wait-until scene NAME [timeout SECONDS])"},
        BadLine{"expect hash 3 0abc",
                "HEX must be 40 hexadecimal digits, not \"0abc\" (expect hash SECOND HEX)"},
        BadLine{"expect hash -3 0123456789012345678901234567890123456789",
                "SECOND must be a whole number from 0 up, not \"-3\" (expect hash SECOND HEX)"},
        BadLine{
            "at 12 wave 0",
            "no event \"wave\" (events: press, move, lift, cancel, let-go, key-down, key-up, "
            "mouse, scroll, stick, last-input, focus, give, set-record, screen) (at FRAME EVENT "
            "...)"},
        BadLine{"at 1.5 let-go",
                "FRAME must be a whole number from 0 up, not \"1.5\" (at FRAME EVENT ...)"},
        BadLine{"at 12 press 10 1 1",
                "FINGER must be from 0 to 9, not 10 (at FRAME press FINGER X Y [mouse])"},
        BadLine{"at 12 press 1 1 1 pen", "unexpected \"pen\" (at FRAME press FINGER X Y [mouse])"},
        BadLine{"at 12 move 1 1 1 mouse", "unexpected \"mouse\" (at FRAME move FINGER X Y)"},
        BadLine{"at 12 mouse 1", "missing Y (at FRAME mouse X Y)"},
        BadLine{"at 0 last-input pen",
                "the kind must be one of touch, mouse, keyboard, "
                "gamepad, not \"pen\" (at FRAME last-input "
                "touch|mouse|keyboard|gamepad)"},
        BadLine{"at 0 give \"coin_currency\" -5",
                "N must be from 0 to 2147483647, not -5 (at FRAME give ITEM N)"},
        BadLine{"at 12 key-down Hyper", "the game knows no key \"Hyper\" (at FRAME key-down NAME)"},
        BadLine{"at 12 focus away",
                "the focus must be one of lost, gained, not \"away\" (at FRAME focus lost|gained)"},
        BadLine{"screen 1280 0", "HEIGHT must be from 1 to 16384, not 0 (screen WIDTH HEIGHT)"},
        BadLine{"seed 0x10", "N must be a whole number from 0 up, not \"0x10\" (seed N)"}));

// The pattern is compiled while the script is read, so a bad one is found before the run reaches
// its step.
TEST(ScriptTest, ARegularExpressionThatDoesNotCompileIsAMistakeOfTheScript) {
  const ScriptReading reading = readScript("expect text \"Score\" \"(\"\n");
  ASSERT_EQ(reading.errors.size(), 1u);
  const std::string& message = reading.errors[0].message;
  // The reason for the failure comes between a fixed start and a fixed end and is not compared, so
  // its wording may change. Calling rfind with position 0 can match at the start alone, which
  // makes this a test for a prefix.
  EXPECT_EQ(message.rfind("the regular expression \"(\" does not compile: ", 0), 0u) << message;
  EXPECT_TRUE(message.ends_with(" (expect text NAME REGEX)")) << message;
}

// Reading goes on after a mistake, so one pass reports them all.
TEST(ScriptTest, EveryMistakeOfAScriptIsListedWithItsLine) {
  const ScriptReading reading =
      readScript("wait 1\nwiat 1\ntap\nexpect scene \"Home\"\nkey Nope\n");
  ASSERT_EQ(reading.errors.size(), 3u);
  EXPECT_EQ(reading.errors[0].line, 2);
  EXPECT_EQ(reading.errors[1].line, 3);
  EXPECT_EQ(reading.errors[2].line, 5);
}

// A step's text is the line without its indentation, trailing comment and line ending, with its
// quotes and escapes kept as written. Its number is the line in the script, not its place among
// the steps.
TEST(ScriptTest, StepsKeepTheirLinesAndReadBackInTheirOwnWords) {
  const ScriptReading reading = readScript(
      "# flow\n"
      "tap PlayButton   # a bare name\n"
      "\n"
      "expect text \"Score\" \"^\\d+ #\\\"pts\\\"$\"\n"
      "  wait-until scene \"Level 1-1\" timeout 2.5\r\n"
      "key \"Left Shift\"\n"
      "screenshot \"shots/a b.png\"\n");
  // The message is streamed when the assertion fails and not otherwise, so errors[0] is not read
  // while the list is empty.
  ASSERT_TRUE(reading.errors.empty()) << reading.errors[0].message;
  const Script& script = reading.script;
  ASSERT_EQ(script.steps.size(), 5u);
  EXPECT_EQ(script.steps[0].number, 2);
  EXPECT_EQ(script.steps[0].text, "tap PlayButton");
  EXPECT_EQ(script.steps[1].number, 4);
  // Only a quote and a backslash are escapes: the pattern keeps its \d.
  EXPECT_EQ(script.steps[1].text, "expect text \"Score\" \"^\\d+ #\\\"pts\\\"$\"");
  // This line was indented by two spaces and ended in \r\n; neither is left in the text.
  EXPECT_EQ(script.steps[2].text, "wait-until scene \"Level 1-1\" timeout 2.5");
  EXPECT_EQ(script.steps[3].text, "key \"Left Shift\"");
  // Set by the screenshot at the end of the script.
  EXPECT_TRUE(script.draws);
}

// Covers the lines that set up a run, and the difference between a plain script and a recording. A
// plain script may check a hash and still not be frame locked.
TEST(ScriptTest, ARecordingsSettingsAreReadOnceAndMakeItRunFrameForFrame) {
  // Forty hexadecimal digits, the length a hash must have to be accepted.
  const ScriptReading plain = readScript("wait 1\nexpect hash 1 " + std::string(40, 'a') + "\n");
  EXPECT_FALSE(plain.script.frameLocked);
  EXPECT_FALSE(plain.script.settings.any());

  // The seed is 2^64 - 1, the largest unsigned 64-bit value. Reading it as a signed number or
  // through a double would not give it back exactly.
  const ScriptReading recording = readScript(
      "seed 18446744073709551615\nscreen 800 600\nstart-scene \"Level 1-1\"\nat 0 let-go\n");
  ASSERT_TRUE(recording.errors.empty()) << recording.errors[0].message;
  const ScriptSettings& settings = recording.script.settings;
  EXPECT_EQ(settings.seed, 18446744073709551615u);
  EXPECT_EQ(settings.screen, glm::ivec2(800, 600));
  EXPECT_EQ(settings.startScene, "Level 1-1");
  EXPECT_TRUE(recording.script.frameLocked);
  // Settings are not steps: the transcript numbers only what acts in the game.
  ASSERT_EQ(recording.script.steps.size(), 1u);
  // Of the four lines, three are settings, so the event on the fourth line is step 0.
  EXPECT_EQ(recording.script.steps[0].text, "at 0 let-go");

  const ScriptReading twice = readScript("seed 1\nseed 2\n");
  ASSERT_EQ(twice.errors.size(), 1u);
  EXPECT_EQ(twice.errors[0].line, 2);
  EXPECT_EQ(twice.errors[0].message, "seed is given twice (seed N)");
  // An event takes a key name with a space when it is quoted, as the key step does.
  EXPECT_TRUE(readScript("at 3 key-down \"Left Shift\"\n").errors.empty());
}

// The draws flag depends on the steps in the script: waiting and tapping leave it off, and one
// screenshot turns it on.
TEST(ScriptTest, OnlyAScreenshotMakesAScriptDraw) {
  EXPECT_FALSE(readScript("wait 1\ntap \"A\"\n").script.draws);
  EXPECT_TRUE(readScript("screenshot a.png\n").script.draws);
}

}  // namespace
}  // namespace kv::app::drive
