#pragma once

#include <filesystem>

namespace kv {

// The player's data folder: $XDG_DATA_HOME/kavorel, else $HOME/.local/share/kavorel, unless the
// command line names another (--data-dir). It is created when missing. Everything the player
// keeps lives in one database there (settings, secure settings and the inventory, in separate
// tables) with the secure settings key beside it.
class DataDirectory {
 public:
  // An empty override means the platform default.
  static DataDirectory locate(const std::filesystem::path& overrideFolder = {});
  // The default folder for the given environment values (either may be null). XDG asks for
  // relative values to be ignored. Empty when neither variable gives an absolute folder.
  static std::filesystem::path defaultFolder(const char* xdgDataHome, const char* home);

  const std::filesystem::path& path() const { return path_; }
  // Whether the folder exists now; when it could not be created the database falls back to
  // memory and says so in the log.
  bool ready() const;

  std::filesystem::path databasePath() const { return path_ / "player.sqlite3"; }
  std::filesystem::path secureKeyPath() const { return path_ / "player.key"; }

 private:
  explicit DataDirectory(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path path_;
};

}  // namespace kv
