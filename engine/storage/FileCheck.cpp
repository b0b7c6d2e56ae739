#include "engine/storage/FileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kv {

std::string describeFileType(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

FileCheck checkFile(const std::filesystem::path& path) {
  FileCheck check;
  struct stat status {};
  // Opening without blocking and asking the open file leaves no gap between the check and what
  // was checked; a file the player may not read is still examined by its path.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  const bool examined =
      descriptor >= 0 ? ::fstat(descriptor, &status) == 0 : ::stat(path.c_str(), &status) == 0;
  const int failure = errno;
  if (descriptor >= 0) ::close(descriptor);
  if (!examined) {
    if (failure == ENOENT) return check;
    check.kind = FileCheck::Kind::Unreachable;
    check.what = std::strerror(failure);
    return check;
  }
  if (!S_ISREG(status.st_mode)) {
    check.kind = FileCheck::Kind::NotRegular;
    check.what = describeFileType(status.st_mode);
    return check;
  }
  check.kind = FileCheck::Kind::Regular;
  check.size = static_cast<std::uintmax_t>(status.st_size);
  return check;
}

}  // namespace kv
