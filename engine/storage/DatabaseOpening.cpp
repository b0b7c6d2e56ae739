// How Database::open treats what it finds at the path: which files are damaged (and moved
// aside), which are sound but cannot be written now (read-only), and which cannot be used at all
// (left untouched, the session in memory).
#include <sqlite3.h>

#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/FileCheck.h"
#include "engine/storage/MoveAside.h"
#include "engine/storage/PlayerSchema.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// How long to wait for another connection's lock before giving up on a statement.
constexpr int kBusyTimeoutMs = 2000;

enum class Verdict {
  Usable,
  Damaged,   // SQLite says the file is not a sound database of ours: move it aside
  Locked,    // another program holds it: the file may be perfectly fine
  Unusable,  // sound as far as anyone can tell, but not now (full disk, permissions, ...)
};

struct Attempt {
  Verdict verdict = Verdict::Unusable;
  sqlite3* handle = nullptr;
  Database::Access access = Database::Access::Writable;
  std::string reason;  // why it is not usable, or why it is read-only
};

Verdict classify(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Verdict::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Verdict::Locked;
    default:
      return Verdict::Unusable;
  }
}

// SQLite's explanation, with the system's where there is one ("disk I/O error: No space left on
// device"), on one line: an integrity report comes as several.
std::string explain(sqlite3* handle, int resultCode) {
  std::string reason = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(resultCode);
  const int systemError = handle ? sqlite3_system_errno(handle) : 0;
  if (systemError != 0 && classify(resultCode) == Verdict::Unusable) {
    reason += std::string(": ") + std::strerror(systemError);
  }
  return reason;
}

std::string oneLine(std::string text) {
  constexpr std::string_view kHeader = "*** in database main ***";
  if (text.starts_with(kHeader)) text.erase(0, kHeader.size());
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!line.empty() && line.back() != ' ') line += "; ";
    } else {
      line += c;
    }
  }
  while (!line.empty() && (line.front() == ' ' || line.front() == ';')) line.erase(0, 1);
  return line;
}

Attempt reject(sqlite3* handle, Verdict verdict, std::string reason) {
  sqlite3_close_v2(handle);
  Attempt attempt;
  attempt.verdict = verdict;
  attempt.reason = std::move(reason);
  return attempt;
}

Attempt rejectFor(sqlite3* handle, int resultCode) {
  return reject(handle, classify(resultCode), explain(handle, resultCode));
}

Attempt accept(sqlite3* handle, Database::Access access = Database::Access::Writable,
               std::string reason = {}) {
  Attempt attempt;
  attempt.verdict = Verdict::Usable;
  attempt.handle = handle;
  attempt.access = access;
  attempt.reason = std::move(reason);
  return attempt;
}

// The first row of a single-statement pragma, or the failing result code.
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

// SQLite opens lazily, so a file of garbage only shows itself at the first statement: the
// integrity check is that statement. Returns the rejection, or null when the file is sound.
std::optional<Attempt> integrityProblem(sqlite3* handle) {
  std::string row;
  const int resultCode = firstRow(handle, "PRAGMA quick_check", row);
  if (resultCode != SQLITE_OK) return rejectFor(handle, resultCode);
  if (row != "ok") return reject(handle, Verdict::Damaged, "integrity check: " + oneLine(row));
  return std::nullopt;
}

sqlite3* connect(const std::string& name, int flags, int& resultCode) {
  sqlite3* handle = nullptr;
  resultCode = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
  if (handle) {
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  }
  return handle;
}

std::string schemaWords(int version) {
  return "schema " + std::to_string(version) + ", where this build knows up to " +
         std::to_string(playerSchema::version());
}

// Examines an existing file through a read-only connection first: a writing connection would
// replay, checkpoint or delete the file's -wal log on closing, destroying the evidence (and
// possibly the player's last saves) that moving a damaged database aside is meant to keep.
// Returns a rejection, or a usable attempt when the file passed or the check was inconclusive.
Attempt inspectWithoutWriting(const fs::path& path) {
  int resultCode = SQLITE_OK;
  sqlite3* handle = connect(path.string(), SQLITE_OPEN_READONLY, resultCode);
  if (resultCode == SQLITE_OK) {
    std::string row;
    resultCode = firstRow(handle, "PRAGMA quick_check", row);
    if (resultCode == SQLITE_OK && row != "ok") {
      return reject(handle, Verdict::Damaged, "integrity check: " + oneLine(row));
    }
    // A read-only connection may fail to recover a hot journal or to make the shared-memory
    // file; whatever that means, the writing connection finds out for itself.
    if (resultCode != SQLITE_OK && classify(resultCode) != Verdict::Unusable) {
      return rejectFor(handle, resultCode);
    }
  }
  sqlite3_close_v2(handle);
  return accept(nullptr);
}

// Opens the file for writing and proves it is a sound, writable database of this build's
// schema before anyone relies on it.
Attempt openWritable(const fs::path& path) {
  int resultCode = SQLITE_OK;
  sqlite3* handle = connect(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, resultCode);
  if (resultCode != SQLITE_OK) return rejectFor(handle, resultCode);
  if (auto problem = integrityProblem(handle)) return *problem;
  // A file the process may not write is opened read-only without complaint.
  if (sqlite3_db_readonly(handle, "main") == 1) {
    return reject(handle, Verdict::Unusable, "the file is read-only");
  }

  std::string row;
  resultCode = firstRow(handle, "PRAGMA journal_mode=WAL", row);
  if (resultCode != SQLITE_OK) return rejectFor(handle, resultCode);
  if (row != "wal") {
    // Some file systems cannot share memory between processes; the old journal still keeps
    // every transaction atomic, so the database stays usable.
    log::error("Database " + path.string() + " cannot use write-ahead logging; journal mode is " +
               row);
  }
  resultCode = firstRow(handle, "PRAGMA synchronous=FULL", row);
  if (resultCode != SQLITE_OK) return rejectFor(handle, resultCode);

  const playerSchema::Outcome schema = playerSchema::migrate(handle);
  switch (schema.kind) {
    case playerSchema::Outcome::Kind::Current:
      return accept(handle);
    case playerSchema::Outcome::Kind::Newer:
      if (!schema.reason.empty()) {
        return reject(handle, Verdict::Unusable,
                      "a later build wrote it (" + schemaWords(schema.fileVersion) + ") and " +
                          schema.reason);
      }
      // What this build would write might break what the later one keeps there.
      firstRow(handle, "PRAGMA query_only=1", row);
      return accept(handle, Database::Access::ReadOnly,
                    "a newer build wrote it (" + schemaWords(schema.fileVersion) + ")");
    case playerSchema::Outcome::Kind::Foreign:
      return reject(handle, Verdict::Damaged, "it holds " + schema.reason);
    case playerSchema::Outcome::Kind::Failed:
      return reject(handle, classify(schema.resultCode), schema.reason);
  }
  return rejectFor(handle, SQLITE_INTERNAL);
}

std::string uriOf(const fs::path& path) {
  std::string uri = "file:";
  for (char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri;
}

bool holdsUnmergedLog(const fs::path& path) {
  const FileCheck log = checkFile(fs::path(path.native() + "-wal"));
  return log.kind != FileCheck::Kind::Missing &&
         !(log.kind == FileCheck::Kind::Regular && log.size == 0);
}

Attempt readOnlyWith(const std::string& name, int flags) {
  int resultCode = SQLITE_OK;
  sqlite3* handle = connect(name, flags, resultCode);
  if (resultCode != SQLITE_OK) return rejectFor(handle, resultCode);
  if (auto problem = integrityProblem(handle)) return *problem;
  const playerSchema::Outcome schema = playerSchema::inspect(handle);
  if (schema.kind == playerSchema::Outcome::Kind::Failed) {
    return reject(handle, classify(schema.resultCode), schema.reason);
  }
  if (!schema.reason.empty()) return reject(handle, Verdict::Unusable, "it holds " + schema.reason);
  return accept(handle, Database::Access::ReadOnly);
}

// A file that cannot be written may still be read. A read-only connection to a database in
// write-ahead-log mode needs its shared-memory file, which a full disk cannot hold; when no log
// waits to be merged into the file, the file alone is the whole database and is read as it is.
Attempt openReadOnly(const fs::path& path) {
  Attempt attempt = readOnlyWith(path.string(), SQLITE_OPEN_READONLY);
  if (attempt.verdict == Verdict::Usable || holdsUnmergedLog(path)) return attempt;
  Attempt asItIs =
      readOnlyWith(uriOf(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  return asItIs.verdict == Verdict::Usable ? asItIs : attempt;
}

constexpr const char* kNotSaved = "this session's progress will not be saved";

}  // namespace

Database Database::open(const fs::path& path) {
  const std::string name = path.string();
  auto inMemoryInstead = [&](const std::string& what) {
    log::error("Database " + name + " " + what + "; left it untouched, and " + kNotSaved);
    Database memory = inMemory();
    memory.limitation_ = what;
    return memory;
  };
  auto readOnly = [&](Attempt& attempt, Origin origin) {
    log::error("Database " + name + " cannot be written (" + attempt.reason +
               "): showing the progress it holds, but " + kNotSaved);
    return Database(attempt.handle, path, Access::ReadOnly, origin, attempt.reason);
  };

  const FileCheck file = checkFile(path);
  if (file.kind == FileCheck::Kind::NotRegular) {
    return inMemoryInstead("is " + file.what + ", not a database file");
  }
  if (file.kind == FileCheck::Kind::Unreachable) {
    return inMemoryInstead("cannot be reached (" + file.what + ")");
  }
  const bool existed = file.kind == FileCheck::Kind::Regular;
  const Origin found = !existed         ? Origin::Created
                       : file.size == 0 ? Origin::ReplacedEmpty
                                        : Origin::Existing;

  Attempt attempt = existed ? inspectWithoutWriting(path) : accept(nullptr);
  if (attempt.verdict == Verdict::Usable) attempt = openWritable(path);
  if (attempt.verdict == Verdict::Usable) {
    if (attempt.access == Access::ReadOnly) return readOnly(attempt, found);
    return Database(attempt.handle, path, Access::Writable, found);
  }
  if (attempt.verdict == Verdict::Locked) {
    return inMemoryInstead("is locked by another program (" + attempt.reason + ")");
  }
  if (!existed) return inMemoryInstead("cannot be created (" + attempt.reason + ")");

  if (attempt.verdict == Verdict::Unusable) {
    Attempt reading = openReadOnly(path);
    reading.reason = attempt.reason;
    if (reading.verdict == Verdict::Usable) return readOnly(reading, Origin::Existing);
    return inMemoryInstead("cannot be opened (" + attempt.reason + ")");
  }

  std::error_code moveError;
  const fs::path aside = moveAside(path, "corrupt", {"-wal", "-shm"}, moveError);
  if (aside.empty()) {
    return inMemoryInstead("is damaged (" + attempt.reason + ") and cannot be moved aside (" +
                           moveError.message() + ")");
  }
  log::error("Database " + name + " is damaged (" + attempt.reason + "); moved it to " +
             aside.string() + " and started a fresh one");
  Attempt fresh = openWritable(path);
  if (fresh.verdict == Verdict::Usable && fresh.access == Access::Writable) {
    return Database(fresh.handle, path, Access::Writable, Origin::ReplacedDamaged);
  }
  sqlite3_close_v2(fresh.handle);
  log::error("Fresh database " + name + " cannot be created either (" + fresh.reason + "); " +
             kNotSaved);
  Database memory = inMemory();
  memory.limitation_ = fresh.reason;
  return memory;
}

}  // namespace kv
