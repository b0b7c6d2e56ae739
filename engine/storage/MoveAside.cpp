/*
 * Moves a file out of the way by renaming it within its own folder, together with the companions
 * that exist. A free name is settled for the whole group before the first rename, since a POSIX
 * rename silently replaces a file already at its target.
 */
#include "engine/storage/MoveAside.h"

#include <chrono>
#include <ctime>
#include <string>

namespace kv {
namespace {

namespace fs = std::filesystem;

std::string utcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  // Appends to the full name, extension included: "a.db" with "-wal" gives "a.db-wal".
  return fs::path(file.native() + std::string(suffix));
}

// Also true for a dangling symbolic link: renaming onto it would replace it.
bool occupied(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

bool occupiedWithCompanions(const fs::path& path,
                            std::initializer_list<std::string_view> companionSuffixes) {
  // A leftover companion alone rules a name out, or the later companion rename would overwrite it.
  if (occupied(path)) return true;
  for (std::string_view suffix : companionSuffixes) {
    if (occupied(withSuffix(path, suffix))) return true;
  }
  return false;
}

}  // namespace

fs::path moveAside(const fs::path& file, std::string_view label,
                   std::initializer_list<std::string_view> companionSuffixes,
                   std::error_code& error) {
  error.clear();
  // Two failures within one second must not overwrite the first one's evidence.
  constexpr int kMaxAttempts = 100;
  const std::string baseName =
      file.filename().native() + "." + std::string(label) + "-" + utcTimestamp();
  fs::path target;
  for (int attempt = 1;; ++attempt) {
    // The first try has no number; the second ends in "-2", the last in "-100".
    target =
        file.parent_path() / (attempt == 1 ? baseName : baseName + "-" + std::to_string(attempt));
    if (!occupiedWithCompanions(target, companionSuffixes)) break;
    if (attempt == kMaxAttempts) {
      error = std::make_error_code(std::errc::file_exists);
      return {};
    }
  }

  fs::rename(file, target, error);
  if (error) return {};
  for (std::string_view suffix : companionSuffixes) {
    const fs::path companion = withSuffix(file, suffix);
    // An absent companion is skipped, as renaming it would report an error.
    if (!occupied(companion)) continue;
    fs::rename(companion, withSuffix(target, suffix), error);
    if (error) return {};
  }
  return target;
}

}  // namespace kv
