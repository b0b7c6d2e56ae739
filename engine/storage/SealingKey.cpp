/*
 * Obtains the key that seals secure settings and keeps it in libsodium's guarded memory.
 * loadOrCreate starts the library and allocates a buffer, then reads the existing key file or,
 * when there is none or it had to be moved aside, writes a new random key. The file helpers fill
 * that buffer and report failure by returning false, while the buffer stays with loadOrCreate,
 * which frees it if no key results. A finished SealingKey owns the bytes and carries an id derived
 * from them.
 */
#include "engine/storage/SealingKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/FileCheck.h"
#include "engine/storage/MoveAside.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// SettingSeal.cpp hands bytes() to crypto_secretbox as a bare pointer, and libsodium reads this
// many bytes from it whatever kSize says.
static_assert(SealingKey::kSize == crypto_secretbox_KEYBYTES);

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

std::string systemError() {
  return std::strerror(errno);
}

// Closes a descriptor at the end of a scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  // A failed open gives a negative descriptor, so callers can wrap the result first and test get()
  // afterwards.
  ~FileDescriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

struct SodiumFree {
  void operator()(unsigned char* bytes) const { sodium_free(bytes); }
};
// Guarded, swap-locked memory that is wiped when freed.
using SecretBuffer = std::unique_ptr<unsigned char, SodiumFree>;

// A read may deliver less than asked: with 32 bytes wanted and 20 delivered, the next round asks
// for 12 at offset 20. End of file before `size` bytes counts as failure.
bool readExactly(int descriptor, unsigned char* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(descriptor, into + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool writeExactly(int descriptor, const unsigned char* from, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(descriptor, from + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Fills `secret` from the file; on failure says why in `problem`.
bool readKeyFile(const fs::path& file, unsigned char* secret, std::string& problem) {
  // Without blocking: opening a FIFO for reading would wait for a writer forever.
  const FileDescriptor descriptor(
      ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (descriptor.get() < 0) {
    problem = "cannot be opened: " + systemError();
    return false;
  }
  // Examined through the descriptor rather than the path, so the checks describe the very file
  // that is read below, even if the path is replaced meanwhile.
  struct stat status {};
  if (::fstat(descriptor.get(), &status) != 0) {
    problem = "cannot be examined: " + systemError();
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    problem = "is " + describeFileType(status.st_mode) + ", not a regular file";
    return false;
  }
  // Checked before reading because readExactly stops after 32 bytes and would accept the start of
  // a longer file.
  if (static_cast<std::size_t>(status.st_size) != SealingKey::kSize) {
    problem = "holds " + std::to_string(status.st_size) + " bytes instead of " +
              std::to_string(SealingKey::kSize);
    return false;
  }
  if (!readExactly(descriptor.get(), secret, SealingKey::kSize)) {
    problem = "cannot be read: " + systemError();
    return false;
  }
  // Mode 0640 leaves 0040 under this mask and is tightened; 0600 leaves 0. A failed fchmod is only
  // logged, and the key is still used.
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    if (::fchmod(descriptor.get(), kOwnerOnly) == 0) {
      log::error("Secure settings key file " + file.string() +
                 " was open to other users; restricted it to its owner (0600)");
    } else {
      log::error("Secure settings key file " + file.string() +
                 " is open to other users and cannot be restricted: " + systemError());
    }
  }
  return true;
}

// Flushes the folder entry of a newly created file, so the key outlives a power cut.
void syncFolder(const fs::path& folder) {
  const FileDescriptor descriptor(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (descriptor.get() >= 0) ::fsync(descriptor.get());
}

bool createKeyFile(const fs::path& file, unsigned char* secret) {
  randombytes_buf(secret, SealingKey::kSize);
  // O_EXCL: never replace a key file that appeared meanwhile.
  const FileDescriptor descriptor(
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
  if (descriptor.get() < 0) {
    log::error("Cannot create the secure settings key file " + file.string() + ": " +
               systemError());
    return false;
  }
  // The umask can take bits away from the mode given to open, so fchmod sets it exactly. The fsync
  // comes before success is reported, since values will be sealed under this key at once.
  if (::fchmod(descriptor.get(), kOwnerOnly) != 0 ||
      !writeExactly(descriptor.get(), secret, SealingKey::kSize) ||
      ::fsync(descriptor.get()) != 0) {
    log::error("Cannot write the secure settings key file " + file.string() + ": " + systemError());
    // Nothing was ever sealed with this key, so the half-written file holds nothing of value.
    ::unlink(file.c_str());
    return false;
  }
  syncFolder(file.parent_path());
  log::debug("Created the secure settings key file " + file.string());
  return true;
}

// Looks at a symbolic link itself, so a dangling link counts as present and is moved aside instead
// of making the O_EXCL creation fail.
bool keyFileExists(const fs::path& file) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(file, ignored));
}

}  // namespace

// Takes ownership of `bytes`, which must come from sodium_malloc and hold kSize bytes. Changing
// the text would change the id of existing keys, and rows stored under the old id would then be
// set aside as foreign.
SealingKey::SealingKey(unsigned char* bytes) : bytes_(bytes) {
  static constexpr char kIdText[] = "kavorel secure settings key id";
  crypto_generichash(id_.data(), id_.size(), reinterpret_cast<const unsigned char*>(kIdText),
                     sizeof kIdText - 1, bytes_, kSize);
}

// The source is left with null bytes, which sodium_free accepts, so its destructor releases
// nothing.
SealingKey::SealingKey(SealingKey&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), id_(other.id_) {}

SealingKey& SealingKey::operator=(SealingKey&& other) noexcept {
  // Without this test, a self-move would free the key and then keep the pointer to it.
  if (this != &other) {
    sodium_free(bytes_);
    bytes_ = std::exchange(other.bytes_, nullptr);
    id_ = other.id_;
  }
  return *this;
}

SealingKey::~SealingKey() {
  sodium_free(bytes_);
}

std::optional<SealingKey> SealingKey::loadOrCreate(const fs::path& file) {
  // Must precede the other libsodium calls here. It returns 1 when the library is already running,
  // so only a negative result is a failure.
  if (sodium_init() < 0) {
    log::error("The cryptography library cannot start; secure settings are unavailable");
    return std::nullopt;
  }
  SecretBuffer secret(static_cast<unsigned char*>(sodium_malloc(kSize)));
  if (!secret) {
    log::error("Cannot allocate protected memory for the secure settings key");
    return std::nullopt;
  }

  if (keyFileExists(file)) {
    std::string problem;
    if (readKeyFile(file, secret.get(), problem)) return SealingKey(secret.release());
    std::error_code moveError;
    // The old file has to leave its path first: createKeyFile opens with O_EXCL and fails on an
    // existing name.
    const fs::path aside = moveAside(file, "unusable", {}, moveError);
    if (aside.empty()) {
      log::error("Secure settings key file " + file.string() + " " + problem +
                 ", and it cannot be moved aside (" + moveError.message() +
                 "); secure settings are unavailable");
      return std::nullopt;
    }
    log::error("Secure settings key file " + file.string() + " " + problem + "; moved it to " +
               aside.string() + " and created a new key");
  }
  // A failed read may have filled part of the buffer; createKeyFile overwrites all of it.
  if (!createKeyFile(file, secret.get())) return std::nullopt;
  return SealingKey(secret.release());
}

}  // namespace kv
