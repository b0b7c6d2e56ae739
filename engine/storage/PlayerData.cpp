#include "engine/storage/PlayerData.h"

#include <cassert>
#include <utility>

namespace kv {
namespace {
PlayerData* gCurrentPlayerData = nullptr;
}  // namespace

PlayerData::PlayerData(const std::filesystem::path& folder)
    : directory_(DataDirectory::locate(folder)),
      database_(Database::open(directory_.databasePath())),
      settings_(database_),
      secureSettings_(database_, directory_.secureKeyPath()) {
  gCurrentPlayerData = this;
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
