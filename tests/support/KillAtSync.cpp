/*
 * Registers a default SQLite file system that hands its work to the previous default one, but
 * counts syncs and kills the process when the armed one begins. Installing copies the real file
 * system and swaps in its own open, which gives each file a method table that forwards to the real
 * file. The counter and the armed number are plain globals, shared by all connections of the
 * process.
 */
#include "tests/support/KillAtSync.h"

#include <signal.h>
#include <sqlite3.h>

#include <cstring>

namespace kv::test {
namespace {

// A file opened through the counting file system: its own header, then the real file.
struct CountedFile {
  // Must stay first: SQLite only holds a pointer to this member, and real() casts it back to the
  // whole CountedFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_vfs* gReal = nullptr;
// Has to live as long as the process, because SQLite keeps the pointer it is registered with.
sqlite3_vfs gCounting;
int gArmedAt = 0;
int gSyncs = 0;

sqlite3_file* real(sqlite3_file* file) {
  return reinterpret_cast<CountedFile*>(file)->real;
}

// The kill comes before the real sync, so with arm(2) the first sync completes and the second
// never happens. While disarmed the counter stands still; to count without dying, arm a number
// that will not be reached.
int countedSync(sqlite3_file* file, int flags) {
  if (gArmedAt > 0 && ++gSyncs == gArmedAt) ::raise(SIGKILL);
  return real(file)->pMethods->xSync(real(file), flags);
}

int close(sqlite3_file* file) {
  return real(file)->pMethods->xClose(real(file));
}
int read(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset) {
  return real(file)->pMethods->xRead(real(file), into, amount, offset);
}
int write(sqlite3_file* file, const void* from, int amount, sqlite3_int64 offset) {
  return real(file)->pMethods->xWrite(real(file), from, amount, offset);
}
int truncate(sqlite3_file* file, sqlite3_int64 size) {
  return real(file)->pMethods->xTruncate(real(file), size);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
  return real(file)->pMethods->xFileSize(real(file), size);
}
int lock(sqlite3_file* file, int level) {
  return real(file)->pMethods->xLock(real(file), level);
}
int unlock(sqlite3_file* file, int level) {
  return real(file)->pMethods->xUnlock(real(file), level);
}
int checkReservedLock(sqlite3_file* file, int* out) {
  return real(file)->pMethods->xCheckReservedLock(real(file), out);
}
int fileControl(sqlite3_file* file, int op, void* argument) {
  return real(file)->pMethods->xFileControl(real(file), op, argument);
}
int sectorSize(sqlite3_file* file) {
  return real(file)->pMethods->xSectorSize(real(file));
}
int deviceCharacteristics(sqlite3_file* file) {
  return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
int shmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
  return real(file)->pMethods->xShmMap(real(file), page, size, extend, out);
}
int shmLock(sqlite3_file* file, int offset, int count, int flags) {
  return real(file)->pMethods->xShmLock(real(file), offset, count, flags);
}
void shmBarrier(sqlite3_file* file) {
  real(file)->pMethods->xShmBarrier(real(file));
}
int shmUnmap(sqlite3_file* file, int deleteFlag) {
  return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  return real(file)->pMethods->xFetch(real(file), offset, amount, out);
}
int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return real(file)->pMethods->xUnfetch(real(file), offset, page);
}

// The entries are matched by position, so swapping two of the same signature, such as lock and
// unlock, would still compile. The leading 3 is the version that tells SQLite the shared-memory
// and fetch entries exist.
const sqlite3_io_methods kCountedMethods = {
    3,
    close,
    read,
    write,
    truncate,
    countedSync,
    fileSize,
    lock,
    unlock,
    checkReservedLock,
    fileControl,
    sectorSize,
    deviceCharacteristics,
    shmMap,
    shmLock,
    shmBarrier,
    shmUnmap,
    fetch,
    unfetch,
};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* counted = reinterpret_cast<CountedFile*>(file);
  counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
  // SQLite closes a file whose methods are set even if opening failed, so a null left by the real
  // open has to be passed on.
  const int result = gReal->xOpen(gReal, name, counted->real, flags, outFlags);
  // Every file of the unix file system speaks version 3 of the methods.
  counted->base.pMethods = counted->real->pMethods ? &kCountedMethods : nullptr;
  return result;
}

}  // namespace

void KillAtSync::install() {
  // A second pass would find the counting file system as the default and make open call itself
  // without end.
  if (gReal) return;
  gReal = sqlite3_vfs_find(nullptr);
  std::memcpy(&gCounting, gReal, sizeof gCounting);
  gCounting.zName = "kill-at-sync";
  // SQLite allocates this many bytes per file: the header, then the real file's own data right
  // behind it, where open expects it.
  gCounting.szOsFile = static_cast<int>(sizeof(CountedFile)) + gReal->szOsFile;
  gCounting.xOpen = open;
  gCounting.pNext = nullptr;
  sqlite3_vfs_register(&gCounting, 1);
}

void KillAtSync::arm(int nth) {
  gArmedAt = nth;
  gSyncs = 0;
}

int KillAtSync::syncsSinceArmed() {
  return gSyncs;
}

}  // namespace kv::test
