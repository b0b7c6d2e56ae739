/*
 * Follows the player's data through whole engine sessions: values saved through the static
 * Settings and SecureSettings must be found by the next engine on the same folder and by no other.
 * A session starts with startEngine and ends when the returned pointer is destroyed, so the blocks
 * in the tests mark where the data is closed. The last tests open PlayerData directly and check
 * when it announces that a player starts over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/PlayerData.h"
#include "engine/storage/SecureSettings.h"
#include "engine/storage/Settings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv {
namespace {

// Saves a setting from its last hook, as a game that closes mid-run does.
class SavesWhenDestroyed : public Behaviour {
  KV_BEHAVIOUR(SavesWhenDestroyed)

 private:
  void onDestroy() override { Settings::setInt("SavedOnTheWayOut", 7); }
};

// Points XDG_DATA_HOME at a folder for the life of the object, then puts the old value back.
class DataHomeOverride {
 public:
  explicit DataHomeOverride(const std::filesystem::path& folder) {
    // Copies the text now, because the setenv below may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("XDG_DATA_HOME")) previous_ = old;
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  }
  // A copy would restore the variable a second time, possibly while the original is still meant to
  // be in force.
  DataHomeOverride(const DataHomeOverride&) = delete;
  DataHomeOverride& operator=(const DataHomeOverride&) = delete;
  ~DataHomeOverride() {
    // An unset variable is different from an empty one, so it is removed again rather than set to
    // "".
    if (previous_) {
      ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
  }

 private:
  std::optional<std::string> previous_;
};

class PlayerDataTest : public ::testing::Test {
 protected:
  // An empty dataDir leaves the choice of folder to the engine.
  std::unique_ptr<Engine> startEngine(const std::filesystem::path& dataDir) {
    EngineOptions options;
    options.assetsRoot = assets.path();
    options.dataDir = dataDir;
    return std::make_unique<Engine>(options);
  }

  test::ScratchDirectory assets;
  test::ScratchDirectory data;
};

struct Saved {
  const char* what;
  // Each save is paired with a read whose default differs from the saved value, so a lost value
  // cannot pass. For example, MusicSetting saves 0 and is read with default 1.
  std::function<bool()> save;
  std::function<bool()> readsBack;  // true when the saved value is read, not the default
};

TEST_F(PlayerDataTest, SettingsSavedThroughTheFacadesSurviveARestartOnTheSameFolder) {
  const std::vector<Saved> cases{
      {"plain int", [] { return Settings::setInt("MusicSetting", 0); },
       [] { return Settings::getInt("MusicSetting", 1) == 0; }},
      {"plain float", [] { return Settings::setFloat("Volume", 0.25f); },
       [] { return Settings::getFloat("Volume", 1.0f) == 0.25f; }},
      {"plain string", [] { return Settings::setString("Name", "pilot"); },
       [] { return Settings::getString("Name", "nobody") == "pilot"; }},
      {"secure int", [] { return SecureSettings::setInt("HighScore", 123456); },
       [] { return SecureSettings::getInt("HighScore", -1) == 123456; }},
      {"secure float", [] { return SecureSettings::setFloat("DistanceHighScore", 12.5f); },
       [] { return SecureSettings::getFloat("DistanceHighScore", -1.0f) == 12.5f; }},
      {"secure string", [] { return SecureSettings::setString("Mission1", "kills"); },
       [] { return SecureSettings::getString("Mission1", "none") == "kills"; }},
      {"secure bool", [] { return SecureSettings::setBool("Has_chest", true); },
       [] { return SecureSettings::getBool("Has_chest", false); }},
  };
  {
    auto engine = startEngine(data.path());
    for (const Saved& c : cases) EXPECT_TRUE(c.save()) << c.what;
  }
  // The facades work on the current player data, so the first engine must have withdrawn its own
  // before another one starts.
  EXPECT_FALSE(PlayerData::hasCurrent());
  {
    auto engine = startEngine(data.path());
    for (const Saved& c : cases) EXPECT_TRUE(c.readsBack()) << c.what;
  }
  // Here the reads must give the defaults, which shows that the values came from the folder and
  // not from state kept in the process.
  test::ScratchDirectory otherData;
  auto engine = startEngine(otherData.path());
  for (const Saved& c : cases)
    EXPECT_FALSE(c.readsBack()) << c.what << " leaked into another folder";
}

// The player data closes after the world, so the last hooks of a closing game still save.
TEST_F(PlayerDataTest, HooksRunWhileTheEngineClosesCanStillSave) {
  {
    auto engine = startEngine(data.path());
    // Nothing destroys this object during the run, so its onDestroy is called only while the
    // engine itself is being torn down.
    engine->world().createObject("Run")->addComponent<SavesWhenDestroyed>();
  }
  auto engine = startEngine(data.path());
  EXPECT_EQ(Settings::getInt("SavedOnTheWayOut", 0), 7);
}

TEST_F(PlayerDataTest, WithoutAFolderTheDataGoesToTheDefaultOne) {
  test::ScratchDirectory home;
  // Has to be in place before the engine starts, since the default folder is worked out from the
  // environment.
  DataHomeOverride dataHome(home.path());
  {
    auto engine = startEngine({});
    EXPECT_EQ(engine->playerData().directory().path(), home.path() / "kavorel");
    ASSERT_TRUE(Settings::setInt("GraphicsSetting", 2));
  }
  EXPECT_TRUE(std::filesystem::exists(home.path() / "kavorel" / "player.sqlite3"));
  // Names the same folder explicitly, so reading 2 instead of the default 0 shows that both ways
  // lead to one database.
  auto engine = startEngine(home.path() / "kavorel");
  EXPECT_EQ(Settings::getInt("GraphicsSetting", 0), 2);
}

// What a launch finds where the database should be. A first launch starts quietly; a launch that
// finds the database gone or emptied while the rest of an earlier session's data remains says
// once that the player starts over, and where.
struct Beginning {
  const char* name;
  // Puts the folder into the state the launch will find. A plain function pointer is enough, as
  // the lambdas below capture nothing.
  void (*prepare)(const std::filesystem::path& folder);
  bool announced;
};

void PrintTo(const Beginning& beginning, std::ostream* out) {
  *out << beginning.name;
}

// Saves a secure setting because its key is kept in a file beside the database. That file remains
// when the database is deleted or emptied, and so shows that there was an earlier session. The
// data is closed on return, before the caller changes the files.
void playASession(const std::filesystem::path& folder) {
  PlayerData data(folder);
  ASSERT_TRUE(data.secureSettings().setInt("HighScore", 10));
}

class NewPlayerDataTest : public ::testing::TestWithParam<Beginning> {};

TEST_P(NewPlayerDataTest, IsAnnouncedOnceWhenItReplacesSomething) {
  test::ScratchDirectory data;
  // Not created here: for a first launch the folder does not exist until PlayerData opens it.
  const std::filesystem::path folder = data / "kavorel";
  GetParam().prepare(folder);

  // Starts after prepare, so that only messages from the two launches below are counted.
  test::LogCapture log;
  { PlayerData opened(folder); }
  { PlayerData again(folder); }
  const std::vector<std::string> errors = log.errors();
  // Counts both launches together: one message means that the first spoke and the second, finding
  // the new database, did not repeat it. Stopping on a mismatch also keeps errors[0] valid below.
  ASSERT_EQ(errors.size(), GetParam().announced ? 1u : 0u) << (errors.empty() ? "" : errors.back());
  if (GetParam().announced) {
    EXPECT_NE(errors[0].find("New player data"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find((folder / "player.sqlite3").string()), std::string::npos) << errors[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Beginnings, NewPlayerDataTest,
    ::testing::Values(Beginning{"FirstLaunch", [](const std::filesystem::path&) {}, false},
                      Beginning{"DatabaseDeleted",
                                [](const std::filesystem::path& folder) {
                                  playASession(folder);
                                  std::filesystem::remove(folder / "player.sqlite3");
                                },
                                true},
                      Beginning{"DatabaseEmptied",
                                [](const std::filesystem::path& folder) {
                                  playASession(folder);
                                  std::filesystem::resize_file(folder / "player.sqlite3", 0);
                                },
                                true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kv
