#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ScratchDirectory.h"

namespace kv::test {

// A tmpfs of a few hundred kilobytes mounted on a scratch folder, so that a test can fill a disk
// for real. Mounting needs the right to mount; without it mounted() is false and why() says why.
class SmallDisk {
 public:
  explicit SmallDisk(std::size_t kilobytes) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    if (::mount("kavorel-test", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      why_ = std::strerror(errno);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
  }

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& path() const { return folder_.path(); }

  // Writes a file until the disk refuses another byte.
  void fill() {
    const std::filesystem::path filler = folder_.path() / "filler";
    const int descriptor = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) return;
    const std::vector<char> block(4096, 'x');
    while (::write(descriptor, block.data(), block.size()) > 0) {
    }
    // Whatever is left is smaller than a block; take it byte by byte.
    while (::write(descriptor, block.data(), 1) > 0) {
    }
    ::close(descriptor);
  }
  void makeRoom() { std::filesystem::remove(folder_.path() / "filler"); }

 private:
  ScratchDirectory folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace kv::test
