/*
 * Saves a shared run to disk as a text file, with a picture beside it when there is one. Posting
 * picks the folder, saves there and reports the outcome before it returns. A file that cannot be
 * written becomes a failed outcome with a log line.
 */
#include "engine/services/OfflineSocialProfiles.h"

#include <chrono>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/PlayerData.h"

namespace kv {
namespace {

bool write(const std::filesystem::path& path, const char* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes, static_cast<std::streamsize>(size));
  // Flushing first brings out errors still hidden in the buffer; a file that never opened also
  // ends up false here.
  return static_cast<bool>(out.flush());
}

}  // namespace

ShareOutcome OfflineSocialProfiles::save(const std::filesystem::path& folder,
                                         const std::string& message,
                                         const std::vector<std::uint8_t>& png) {
  ShareOutcome outcome;
  const std::filesystem::path shares = folder / "shares";
  std::error_code error;
  std::filesystem::create_directories(shares, error);
  // Both files share one stem from the clock's milliseconds: at 5000 they are run-5000.png and
  // run-5000.txt.
  const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  const std::filesystem::path picture = shares / ("run-" + std::to_string(stamp) + ".png");
  std::filesystem::path text = picture;
  text.replace_extension(".txt");
  const bool withPicture = !png.empty();
  // The order matters: a folder error skips both writes, and a failed picture skips the text.
  if (error ||
      (withPicture && !write(picture, reinterpret_cast<const char*>(png.data()), png.size())) ||
      !write(text, message.data(), message.size())) {
    outcome.message = "Could not save the run in " + shares.string();
    log::error("sharing: " + outcome.message);
    return outcome;
  }
  outcome.posted = true;
  outcome.where = (withPicture ? picture : text).string();
  outcome.message = "Saved to " + outcome.where;
  return outcome;
}

void OfflineSocialProfiles::post(SocialProvider /*provider*/, const std::string& message,
                                 const std::string& /*fileName*/,
                                 const std::vector<std::uint8_t>& png) {
  const std::filesystem::path folder = PlayerData::hasCurrent()
                                           ? PlayerData::current().directory().path()
                                           : std::filesystem::temp_directory_path();
  shared(save(folder, message, png));
}

}  // namespace kv
