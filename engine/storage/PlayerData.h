#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/Database.h"
#include "engine/storage/SecureSettingsStore.h"
#include "engine/storage/SettingsStore.h"

namespace kv {

// Everything the player keeps between sessions, opened from the data folder: the one database,
// the plain settings store and the secure settings store on it. The engine creates one before
// its world and closes it after, so every hook (on-destroy included) can still save. The one
// created last is current until it closes; the Settings and SecureSettings façades and the
// game's inventory reach it through current().
class PlayerData {
 public:
  // An empty folder means the default one (see DataDirectory::locate).
  explicit PlayerData(const std::filesystem::path& folder = {});
  ~PlayerData();
  PlayerData(const PlayerData&) = delete;
  PlayerData& operator=(const PlayerData&) = delete;

  static PlayerData& current();
  static bool hasCurrent();

  const DataDirectory& directory() const { return directory_; }
  Database& database() { return database_; }
  SettingsStore& settings() { return settings_; }
  SecureSettingsStore& secureSettings() { return secureSettings_; }

  // Whether this session's progress reaches the data folder; when not, the log has said why.
  bool savesProgress() const { return database_.access() == Database::Access::Writable; }

  // Told just before the database closes, so that what was built on it lets go in time.
  void addClosingListener(std::function<void()> listener);

 private:
  void announceFreshStart() const;

  DataDirectory directory_;
  // Whether an earlier session left its key file: then a database gone missing was lost, not
  // yet to be made.
  bool keyFileFound_;
  Database database_;
  SettingsStore settings_;
  SecureSettingsStore secureSettings_;
  std::vector<std::function<void()>> closingListeners_;
};

}  // namespace kv
