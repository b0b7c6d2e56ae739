#include "engine/storage/Database.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/MoveAside.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// How long to wait for another connection's lock before giving up on a statement.
constexpr int kBusyTimeoutMs = 2000;

enum class Verdict {
  Usable,
  Unusable,  // cannot be opened, read-only or damaged: replace it
  Locked,    // another program holds it: the file may be perfectly fine, so leave it alone
};

struct Attempt {
  sqlite3* handle = nullptr;
  Verdict verdict = Verdict::Unusable;
  std::string reason;
};

bool isLockError(int resultCode) {
  const int primary = resultCode & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Attempt reject(sqlite3* handle, int resultCode, std::string reason) {
  Attempt attempt;
  attempt.verdict = isLockError(resultCode) ? Verdict::Locked : Verdict::Unusable;
  attempt.reason = std::move(reason);
  sqlite3_close_v2(handle);
  return attempt;
}

// The first row of a single-statement pragma, or the failing result code and message.
int firstRow(sqlite3* handle, const char* sql, std::string& row) {
  sqlite3_stmt* statement = nullptr;
  int resultCode = sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
  if (resultCode == SQLITE_OK) {
    resultCode = sqlite3_step(statement);
    if (resultCode == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      row = text ? reinterpret_cast<const char*>(text) : "";
      resultCode = SQLITE_OK;
    } else if (resultCode == SQLITE_DONE) {
      row.clear();
      resultCode = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return resultCode;
}

bool fileExists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

Attempt accept(sqlite3* handle) {
  Attempt attempt;
  attempt.handle = handle;
  attempt.verdict = Verdict::Usable;
  return attempt;
}

// SQLite opens lazily, so a file of garbage only shows itself at the first statement: the
// integrity check is that statement.
Attempt checkIntegrity(sqlite3* handle) {
  std::string row;
  const int resultCode = firstRow(handle, "PRAGMA quick_check", row);
  if (resultCode != SQLITE_OK) return reject(handle, resultCode, sqlite3_errmsg(handle));
  if (row != "ok") return reject(handle, SQLITE_CORRUPT, "integrity check: " + row);
  return accept(handle);
}

// Examines an existing file through a read-only connection first: a writing connection would
// replay, checkpoint or delete the file's -wal log on closing, destroying the evidence (and
// possibly the player's last saves) that moving a damaged database aside is meant to keep.
// Returns a rejection, or a usable attempt when the file passed or the check was inconclusive.
Attempt inspectWithoutWriting(const fs::path& path) {
  sqlite3* handle = nullptr;
  int resultCode = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
  if (resultCode == SQLITE_OK) {
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    std::string row;
    resultCode = firstRow(handle, "PRAGMA quick_check", row);
    if (resultCode == SQLITE_OK && row != "ok") {
      return reject(handle, SQLITE_CORRUPT, "integrity check: " + row);
    }
    const int primary = resultCode & 0xff;
    // A read-only connection cannot recover a hot journal or create the shared-memory file;
    // the writing connection below checks those files again.
    if (resultCode != SQLITE_OK && primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN) {
      return reject(handle, resultCode, sqlite3_errmsg(handle));
    }
  }
  sqlite3_close_v2(handle);
  return accept(nullptr);
}

// Opens the file for writing and proves it is a sound, writable database before anyone relies
// on it.
Attempt tryOpen(const fs::path& path) {
  if (fileExists(path)) {
    Attempt inspection = inspectWithoutWriting(path);
    if (inspection.verdict != Verdict::Usable) return inspection;
  }

  sqlite3* handle = nullptr;
  int resultCode =
      sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (resultCode != SQLITE_OK) {
    return reject(handle, resultCode, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(resultCode));
  }
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);

  Attempt checked = checkIntegrity(handle);
  if (checked.verdict != Verdict::Usable) return checked;
  // A file the process may not write is opened read-only without complaint; every later save
  // would fail, so it counts as one that cannot be opened.
  if (sqlite3_db_readonly(handle, "main") == 1) {
    return reject(handle, SQLITE_READONLY, "the file is read-only");
  }

  std::string row;
  resultCode = firstRow(handle, "PRAGMA journal_mode=WAL", row);
  if (resultCode != SQLITE_OK) return reject(handle, resultCode, sqlite3_errmsg(handle));
  if (row != "wal") {
    // Some file systems cannot share memory between processes; the old journal still keeps
    // every transaction atomic, so the database stays usable.
    log::error("Database " + path.string() + " cannot use write-ahead logging; journal mode is " +
               row);
  }
  resultCode = firstRow(handle, "PRAGMA synchronous=FULL", row);
  if (resultCode != SQLITE_OK) return reject(handle, resultCode, sqlite3_errmsg(handle));
  return accept(handle);
}

constexpr const char* kMemoryOnly = "; keeping this session's data in memory only";

}  // namespace

Database::Database(sqlite3* handle, fs::path path) : handle_(handle), path_(std::move(path)) {}

Database::Database(Database&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    sqlite3_close_v2(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

Database::~Database() {
  sqlite3_close_v2(handle_);
}

Database Database::open(const fs::path& path) {
  const std::string name = path.string();
  Attempt first = tryOpen(path);
  if (first.verdict == Verdict::Usable) return Database(first.handle, path);
  if (first.verdict == Verdict::Locked) {
    log::error("Database " + name + " is locked by another program (" + first.reason + ")" +
               kMemoryOnly);
    return inMemory();
  }
  if (!fileExists(path)) {
    log::error("Database " + name + " cannot be created (" + first.reason + ")" + kMemoryOnly);
    return inMemory();
  }

  std::error_code moveError;
  const fs::path aside = moveAside(path, "corrupt", {"-wal", "-shm"}, moveError);
  if (aside.empty()) {
    log::error("Database " + name + " cannot be opened (" + first.reason +
               ") and could not be moved aside (" + moveError.message() + ")" + kMemoryOnly);
    return inMemory();
  }
  log::error("Database " + name + " cannot be opened (" + first.reason + "); moved it to " +
             aside.string() + " and started a fresh one");

  Attempt fresh = tryOpen(path);
  if (fresh.verdict == Verdict::Usable) return Database(fresh.handle, path);
  log::error("Fresh database " + name + " cannot be opened either (" + fresh.reason + ")" +
             kMemoryOnly);
  return inMemory();
}

Database Database::inMemory() {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close_v2(handle);
    // Only an exhausted heap gets here.
    throw DatabaseError("Cannot create an in-memory database");
  }
  sqlite3_extended_result_codes(handle, 1);
  return Database(handle, {});
}

Statement Database::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  const int resultCode =
      sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &statement, &tail);
  if (resultCode != SQLITE_OK) throw DatabaseError(failureMessage("preparing a statement"));
  if (!statement) throw DatabaseError(describe() + ": prepared an empty statement");
  const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
  if (rest.find_first_not_of(" \t\r\n") != std::string_view::npos) {
    sqlite3_finalize(statement);
    throw DatabaseError(describe() + ": prepare takes one statement");
  }
  return Statement(*this, statement);
}

void Database::execute(const std::string& sql) {
  if (sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw DatabaseError(failureMessage(sql));
  }
}

bool Database::inTransaction() const {
  return sqlite3_get_autocommit(handle_) == 0;
}

std::string Database::describe() const {
  return persistent() ? "Database " + path_.string() : std::string("In-memory database");
}

std::string Database::failureMessage(std::string_view action) const {
  return describe() + ": " + std::string(action) + " failed: " + sqlite3_errmsg(handle_);
}

}  // namespace kv
