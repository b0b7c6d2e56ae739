#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Registration.h"
#include "app/drive/DriveRun.h"
#include "app/replay/StateHash.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchDirectory.h"

namespace kv::app {
namespace {

struct Drive {
  int status = 0;
  std::string transcript;
};

// Sessions of the real game, from the launch scene on a new player's folder each, recorded as
// `--record` writes them and played back with `--drive`, all in one process: whatever a session
// leaves in the process's statics would show up in the next one's hashes.
class ReplayTest : public ::testing::Test {
 protected:
  ReplayTest() {
    ::setenv("no_proxy", "127.0.0.1", 1);
    registerComponents();
  }

  // Plays `script` (with the autopilot flying from the start when asked), recording it.
  std::string record(const std::string& script, bool autopilot) {
    DriveRunOptions run = options(script);
    run.autopilot = autopilot;
    run.record = folder_ / "session.replay";
    const Drive recording = drive(run);
    EXPECT_EQ(recording.status, 0) << recording.transcript;
    return test::readFile(run.record);
  }

  Drive play(const std::string& replay) { return drive(options(replay)); }

 private:
  DriveRunOptions options(const std::string& script) {
    const std::filesystem::path file = folder_ / ("script-" + std::to_string(++scripts_));
    test::writeFile(file, script);
    DriveRunOptions run;
    run.assetsRoot = KAVOREL_SOURCE_ASSETS;
    run.dataDir = folder_ / ("data-" + std::to_string(scripts_));
    run.probeUrl = closedPort_.url();
    run.script = file;
    run.headless = true;
    return run;
  }

  static Drive drive(const DriveRunOptions& run) {
    std::ostringstream transcript;
    std::ostringstream errors;
    const int status = runDriven(run, transcript, errors);
    return {status, transcript.str()};
  }

  test::ScratchDirectory folder_;
  test::ClosedLocalPort closedPort_;
  int scripts_ = 0;
};

// A run from the home screen whose finger holds one lane until the ship is destroyed.
constexpr const char* kDeathFlow =
    "wait-until object \"HomeScreen\" timeout 20\n"
    "tap \"HomeScreen\"\n"
    "wait-until no-object \"HomeScreen\"\n"
    "touch DOWN 0 0.3 0.5\n"
    "wait-until object \"RetryUI\" timeout 60\n"
    "touch UP 0 0.3 0.5\n";

// A record stored from outside play, then a run steered up and down with the gamepad's stick.
constexpr const char* kPadFlow =
    "set-record \"HighScore\" int 4321\n"
    "wait-until object \"HomeScreen\" timeout 20\n"
    "tap \"HomeScreen\"\n"
    "wait-until no-object \"HomeScreen\"\n"
    "stick 0 1\n"
    "wait 2\n"
    "stick 0.5 -1\n"
    "wait 2\n"
    "stick 0 0\n"
    "wait 6\n";

// How many lines of `text` begin with `start` and hold `part` after it.
std::size_t countLines(const std::string& text, std::string_view start,
                       std::string_view part = {}) {
  std::size_t found = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(start) && line.find(part, start.size()) != std::string::npos) ++found;
  }
  return found;
}

// `text` with the first `from` written as `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  if (const std::size_t at = text.find(from); at != std::string::npos) {
    text.replace(at, from.size(), to);
  }
  return text;
}

struct Session {
  const char* name;
  std::string script;
  bool autopilot;
  const char* press;  // how its first press is written in the replay, when that is known
  std::vector<const char*> events = {};  // "at FRAME" events its replay must hold
};

class RecordedSessionTest : public ReplayTest, public ::testing::WithParamInterface<Session> {};

TEST_P(RecordedSessionTest, PlaysBackWithEveryHashEqual) {
  const std::string replay = record(GetParam().script, GetParam().autopilot);
  EXPECT_EQ(countLines(replay, "seed 1"), 1u) << replay;
  EXPECT_EQ(countLines(replay, "screen 1280 720"), 1u);
  const std::size_t hashes = countLines(replay, "expect hash ", "  # ");
  EXPECT_GE(hashes, 10u);
  const std::size_t press = replay.find(" press 0 ");
  ASSERT_NE(press, std::string::npos) << replay;
  if (GetParam().press) {
    EXPECT_EQ(replay.substr(press, replay.find('\n', press) - press), GetParam().press);
  }
  for (const char* event : GetParam().events) {
    EXPECT_GE(countLines(replay, "at ", event), 1u) << event << "\n" << replay;
  }
  // What played the session is not in its replay, only what it did.
  for (const char* step : {"autopilot", "tap", "click", "wait", "touch"}) {
    EXPECT_EQ(countLines(replay, step), 0u) << step;
  }

  const Drive playback = play(replay);
  EXPECT_EQ(playback.status, 0) << playback.transcript;
  EXPECT_EQ(countLines(playback.transcript, "not ok"), 0u);
  EXPECT_EQ(countLines(playback.transcript, "ok ", " expect hash "), hashes);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedSessionTest,
                         ::testing::Values(Session{"Driven", std::string(kDeathFlow) + "wait 1\n",
                                                   false, " press 0 640 360"},
                                           // A mouse's click is a press of the mouse.
                                           Session{"Clicked",
                                                   replaced(kDeathFlow, "tap \"", "click \""),
                                                   false, " press 0 640 360 mouse"},
                                           Session{"Autopilot", "wait 10\n", true, nullptr},
                                           // Stored before play and steered with a gamepad:
                                           // neither is a touch, both must be played again.
                                           Session{"PadAndStoredRecord",
                                                   kPadFlow,
                                                   false,
                                                   " press 0 640 360",
                                                   {" set-record \"HighScore\" int 4321",
                                                    " stick 0.5 -1", " stick 0 0"}}),
                         [](const ::testing::TestParamInfo<Session>& session) {
                           return std::string(session.param.name);
                         });

// A replay changed in one place, and what its playback must then say at the first second that
// differs.
struct Changed {
  std::string replay;
  std::string failure;
};

// The line of `replay` that holds `part`, at its start in `replay`; npos when there is none.
std::size_t lineWith(const std::string& replay, std::string_view part) {
  const std::size_t found = replay.find(part);
  if (found == std::string::npos) return found;
  const std::size_t start = replay.rfind('\n', found);
  return start == std::string::npos ? 0 : start + 1;
}

// The first second whose hash an input event of line `at` ("at FRAME ...") changes.
std::string secondAfterEventOf(const std::string& replay, std::size_t at) {
  const std::uint64_t frame = std::stoull(replay.substr(at + 3));
  return std::to_string(frame / kFramesPerSecond + 1);
}

// The input event holding `event`, written as `instead`.
Changed withEvent(const std::string& replay, std::string_view event, std::string_view instead) {
  const std::size_t at = lineWith(replay, event);
  if (at == std::string::npos) return {replay, "no such event"};
  return {replaced(replay, event, instead),
          ": second " + secondAfterEventOf(replay, at) + " differs in "};
}

struct Edit {
  const char* name;
  Changed (*change)(const std::string& replay);
  const char* failure;  // what the one failing step says besides
};

class ChangedReplayTest : public ReplayTest, public ::testing::WithParamInterface<Edit> {};

// The replay of a death, changed: the playback stops at the first second whose hash differs and
// names what differs, with what the game shows now.
TEST_P(ChangedReplayTest, FailsAtTheFirstSecondThatDiffersNamingWhatDoes) {
  const std::string replay = record(kDeathFlow, false);
  const Changed changed = GetParam().change(replay);
  ASSERT_NE(changed.replay, replay) << replay;
  const Drive playback = play(changed.replay);
  EXPECT_EQ(playback.status, 1);
  EXPECT_EQ(countLines(playback.transcript, "not ok"), 1u) << playback.transcript;
  EXPECT_EQ(countLines(playback.transcript, "not ok", changed.failure + GetParam().failure), 1u)
      << changed.failure << GetParam().failure << "\n"
      << playback.transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ChangedReplayTest,
    ::testing::Values(
        Edit{"AnotherSeed",
             [](const std::string& r) {
               return Changed{replaced(r, "\nseed 1\n", "\nseed 2\n"), ": second 0 differs in "};
             },
             "random draws (now 0 draws): the hash is "},
        // The finger that steers lands higher up the screen.
        Edit{"AnotherLane",
             [](const std::string& r) {
               return withEvent(r, " press 0 384 360\n", " press 0 384 600\n");
             },
             "ship position (now ship at ("},
        // The home screen is never tapped: no run starts.
        Edit{"NoTap",
             [](const std::string& r) {
               return withEvent(r, " press 0 640 360\n", " mouse 640 360\n");
             },
             "ship position (now ship at ("},
        // A recorded hash whose ship part is wrong, in a second the ship flies.
        Edit{"AWrongShip",
             [](const std::string& r) {
               const std::size_t at = lineWith(r, "  # ship at (");
               const std::string second = r.substr(at + 12, r.find(' ', at + 12) - at - 12);
               std::string changed = r;
               changed.replace(r.find(' ', at + 12) + 1, 8, "00000000");
               return Changed{changed, ": second " + second + " differs in "};
             },
             "ship position (now ship at ("}),
    [](const ::testing::TestParamInfo<Edit>& edit) { return std::string(edit.param.name); });

}  // namespace
}  // namespace kv::app
