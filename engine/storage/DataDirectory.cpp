/*
 * Picks the player's data folder, creates it and hands it out as a DataDirectory. An override wins
 * over the environment, and the working folder is the last resort. Failures are logged and not
 * thrown, so callers ask ready() whether the folder is there.
 */
#include "engine/storage/DataDirectory.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "kavorel";

bool absoluteValue(const char* value) {
  // An unset variable is null and an empty one starts with its terminator; both count as not
  // absolute.
  return value && value[0] == '/';
}

}  // namespace

fs::path DataDirectory::defaultFolder(const char* xdgDataHome, const char* home) {
  if (absoluteValue(xdgDataHome)) return fs::path(xdgDataHome) / kFolderName;
  if (absoluteValue(home)) return fs::path(home) / ".local" / "share" / kFolderName;
  return {};
}

DataDirectory DataDirectory::locate(const fs::path& overrideFolder) {
  fs::path folder = overrideFolder;
  if (folder.empty()) folder = defaultFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (folder.empty()) {
    std::error_code noWorkingFolder;
    // If the working folder cannot be found either, this leaves the relative path "kavorel".
    folder = fs::current_path(noWorkingFolder) / kFolderName;
    log::error("Neither XDG_DATA_HOME nor HOME names a folder; keeping player data in " +
               folder.string());
  }
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    log::error("Cannot create the data folder " + folder.string() + ": " + error.message());
  }
  return DataDirectory(std::move(folder));
}

bool DataDirectory::ready() const {
  std::error_code ignored;
  return fs::is_directory(path_, ignored);
}

}  // namespace kv
