#include "engine/storage/PlayerData.h"

#include <cassert>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/FileCheck.h"

namespace kv {
namespace {
PlayerData* gCurrentPlayerData = nullptr;
}  // namespace

PlayerData::PlayerData(const std::filesystem::path& folder)
    : directory_(DataDirectory::locate(folder)),
      keyFileFound_(checkFile(directory_.secureKeyPath()).kind != FileCheck::Kind::Missing),
      database_(Database::open(directory_.databasePath())),
      settings_(database_),
      secureSettings_(database_, directory_.secureKeyPath()) {
  announceFreshStart();
  gCurrentPlayerData = this;
}

// A first launch starts quietly; a database that vanished or was emptied since an earlier
// session means the player starts over, which they should hear about once. (A damaged one that
// was moved aside has said so already.)
void PlayerData::announceFreshStart() const {
  const std::string path = directory_.databasePath().string();
  if (database_.origin() == Database::Origin::ReplacedEmpty) {
    log::error("New player data was created at " + path + ": the database there was empty");
  } else if (database_.origin() == Database::Origin::Created && keyFileFound_) {
    log::error("New player data was created at " + path +
               ": the database was missing, though an earlier session's key file " +
               directory_.secureKeyPath().string() + " remains");
  }
}

PlayerData::~PlayerData() {
  // Moved out first, so that a listener adding another cannot disturb the loop.
  std::vector<std::function<void()>> listeners = std::move(closingListeners_);
  for (const auto& listener : listeners) listener();
  if (gCurrentPlayerData == this) gCurrentPlayerData = nullptr;
}

PlayerData& PlayerData::current() {
  assert(gCurrentPlayerData && "no player data is open");
  return *gCurrentPlayerData;
}

bool PlayerData::hasCurrent() {
  return gCurrentPlayerData != nullptr;
}

void PlayerData::addClosingListener(std::function<void()> listener) {
  closingListeners_.push_back(std::move(listener));
}

}  // namespace kv
