#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/Statement.h"

struct sqlite3;

namespace kv {

// One SQLite connection to the player's database, in write-ahead-log mode with full syncs:
// writes are rare (the end of a run, a purchase) and each one should survive a power cut. The
// tables are those of playerSchema, migrated forward on opening.
//
// Opening never fails the game, and it only ever moves a file aside that SQLite reports as
// damaged (corrupt, not a database, failing its integrity check) or whose tables are of another
// schema: such a file is logged, renamed "<name>.corrupt-<UTC timestamp>" (never deleted; its
// -wal and -shm files go with it) and a fresh database takes its place. A sound file that cannot
// be written now (a full disk, a read-only file or folder, a later build's schema) stays where it
// is and is opened read-only, so the player's records still show; one that cannot even be read
// (no permission, locked by another program, not a regular file) is left untouched and the
// session keeps its data in memory. Either way the log says once, naming the path and the
// reason, that this session's progress will not be saved.
//
// Operations after opening throw DatabaseError; the stores built on it catch that.
class Database {
 public:
  enum class Access {
    Writable,
    ReadOnly,  // the file's records are read; every write fails
    Memory,    // nothing of the session reaches a file
  };
  // What opening found at the path.
  enum class Origin {
    Existing,         // the database as earlier sessions left it
    Created,          // there was no file
    ReplacedEmpty,    // an empty file became a fresh database
    ReplacedDamaged,  // a damaged file was moved aside for a fresh database
    None,             // in memory
  };

  static Database open(const std::filesystem::path& path);
  static Database inMemory();

  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // One statement; its values are bound afterwards.
  Statement prepare(std::string_view sql);
  // Constant SQL without parameters (schema, transaction control); may hold several statements.
  void execute(const std::string& sql);

  // The file behind the database; empty when it lives in memory.
  const std::filesystem::path& path() const { return path_; }
  bool persistent() const { return !path_.empty(); }
  Access access() const { return access_; }
  Origin origin() const { return origin_; }
  // Why this session's progress cannot be saved to the file; empty when it can (or when the
  // database was meant to live in memory).
  const std::string& limitation() const { return limitation_; }
  bool inTransaction() const;
  // Names this database in messages: its path, or that it lives in memory.
  std::string describe() const;

  // Runs `action` once the transaction in progress has committed, or at once when there is
  // none; dropped if that transaction rolls back. Reports of a change (balance listeners) wait
  // for it this way, so nobody hears of a change that did not happen.
  void whenCommitted(std::function<void()> action);

 private:
  friend class Statement;
  friend class Transaction;
  Database(sqlite3* handle, std::filesystem::path path, Access access, Origin origin,
           std::string limitation = {});

  // The error message for a failed action: which database, what, and SQLite's explanation.
  std::string failureMessage(std::string_view action) const;

  // Transactions nest: the outermost one is SQLite's, inner ones are savepoints inside it. An
  // inner one that rolls back spoils the outer one, whose commit then fails and rolls back all.
  void beginLevel();
  void commitLevel();
  void abandonLevel() noexcept;

  sqlite3* handle_;
  std::filesystem::path path_;
  Access access_ = Access::Memory;
  Origin origin_ = Origin::None;
  std::string limitation_;
  int transactionDepth_ = 0;
  bool transactionSpoilt_ = false;
  std::vector<std::function<void()>> afterCommit_;
};

}  // namespace kv
