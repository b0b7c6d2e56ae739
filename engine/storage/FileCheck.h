#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace kv {

// What stands at a path where the player's data should be, found without ever blocking: a FIFO
// or a device is never opened for reading, which could wait forever for a writer.
struct FileCheck {
  enum class Kind {
    Missing,      // nothing there
    Regular,      // a plain file (after following symbolic links)
    NotRegular,   // a folder, a FIFO, a device, a socket
    Unreachable,  // cannot tell: a folder on the way may not be entered, for one
  };
  Kind kind = Kind::Missing;
  std::uintmax_t size = 0;  // of a regular file
  std::string what;         // "a FIFO", ...; or, when unreachable, the system's reason
};

FileCheck checkFile(const std::filesystem::path& path);

// "a FIFO", "a folder", ... for the type bits of a file mode.
std::string describeFileType(mode_t mode);

}  // namespace kv
