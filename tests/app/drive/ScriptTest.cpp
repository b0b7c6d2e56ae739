#include <gtest/gtest.h>

#include <string>

#include "app/drive/Script.h"

namespace kv::app::drive {
namespace {

struct BadLine {
  const char* line;
  const char* error;
};

// Each line alone is a script with one mistake; the message names the problem and the usage.
class ScriptMistakeTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptMistakeTest, IsReportedWithItsLineBeforeAnythingRuns) {
  const std::string script = std::string("# a comment\n\nwait 1\n") + GetParam().line + "\n";
  const ScriptReading reading = readScript(script);
  ASSERT_EQ(reading.errors.size(), 1u);
  EXPECT_EQ(reading.errors[0].line, 4);
  EXPECT_EQ(reading.errors[0].message, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptMistakeTest,
    ::testing::Values(
        BadLine{"wiat 2",
                "unknown step \"wiat\" (steps: wait, wait-until, expect, tap, click, touch, key, "
                "focus-loss, autopilot, screenshot, give, set-record)"},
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
                "setting, record, balance, equipped, time-scale, flight-speed, spawning) (expect "
                "CONDITION)"},
        BadLine{"expect text \"Score\"", "missing REGEX (expect text NAME REGEX)"},
        BadLine{"expect balance \"coin_currency\" many",
                "N must be a number, not \"many\" (expect balance ITEM N)"},
        BadLine{"expect time-scale", "missing X (expect time-scale X)"},
        BadLine{"wait-until scene \"Home\" timeout",
                "missing timeout (wait-until scene NAME [timeout SECONDS])"},
        BadLine{"wait-until scene \"Home\" soon",
                "unexpected \"soon\" (wait-until scene NAME [timeout SECONDS])"}));

TEST(ScriptTest, ARegularExpressionThatDoesNotCompileIsAMistakeOfTheScript) {
  const ScriptReading reading = readScript("expect text \"Score\" \"(\"\n");
  ASSERT_EQ(reading.errors.size(), 1u);
  const std::string& message = reading.errors[0].message;
  EXPECT_EQ(message.rfind("the regular expression \"(\" does not compile: ", 0), 0u) << message;
  EXPECT_TRUE(message.ends_with(" (expect text NAME REGEX)")) << message;
}

TEST(ScriptTest, EveryMistakeOfAScriptIsListedWithItsLine) {
  const ScriptReading reading =
      readScript("wait 1\nwiat 1\ntap\nexpect scene \"Home\"\nkey Nope\n");
  ASSERT_EQ(reading.errors.size(), 3u);
  EXPECT_EQ(reading.errors[0].line, 2);
  EXPECT_EQ(reading.errors[1].line, 3);
  EXPECT_EQ(reading.errors[2].line, 5);
}

TEST(ScriptTest, StepsKeepTheirLinesAndReadBackInTheirOwnWords) {
  const ScriptReading reading = readScript(
      "# flow\n"
      "tap PlayButton   # a bare name\n"
      "\n"
      "expect text \"Score\" \"^\\d+ #\\\"pts\\\"$\"\n"
      "  wait-until scene \"Level 1-1\" timeout 2.5\r\n"
      "key \"Left Shift\"\n"
      "screenshot \"shots/a b.png\"\n");
  ASSERT_TRUE(reading.errors.empty()) << reading.errors[0].message;
  const Script& script = reading.script;
  ASSERT_EQ(script.steps.size(), 5u);
  EXPECT_EQ(script.steps[0].number, 2);
  EXPECT_EQ(script.steps[0].text, "tap PlayButton");
  EXPECT_EQ(script.steps[1].number, 4);
  // Only a quote and a backslash are escapes: the pattern keeps its \d.
  EXPECT_EQ(script.steps[1].text, "expect text \"Score\" \"^\\d+ #\\\"pts\\\"$\"");
  EXPECT_EQ(script.steps[2].text, "wait-until scene \"Level 1-1\" timeout 2.5");
  EXPECT_EQ(script.steps[3].text, "key \"Left Shift\"");
  EXPECT_TRUE(script.draws);
}

TEST(ScriptTest, OnlyAScreenshotMakesAScriptDraw) {
  EXPECT_FALSE(readScript("wait 1\ntap \"A\"\n").script.draws);
  EXPECT_TRUE(readScript("screenshot a.png\n").script.draws);
}

}  // namespace
}  // namespace kv::app::drive
