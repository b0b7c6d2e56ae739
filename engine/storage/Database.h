#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/Statement.h"

struct sqlite3;

namespace kv {

// One SQLite connection, in write-ahead-log mode with full syncs: writes are rare (end of a
// run, a purchase) and each one should survive a power cut.
//
// Opening never fails the game: a file that cannot be opened or fails SQLite's integrity check
// is logged, moved aside as "<name>.corrupt-<UTC timestamp>" (never deleted; its -wal and -shm
// files go with it) and replaced by a fresh database. If even that is impossible the database
// lives in memory for the session, and the log says so.
//
// Operations after opening throw DatabaseError; the stores built on it catch that.
class Database {
 public:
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
  bool inTransaction() const;
  // Names this database in messages: its path, or that it lives in memory.
  std::string describe() const;

 private:
  friend class Statement;
  Database(sqlite3* handle, std::filesystem::path path);

  // The error message for a failed action: which database, what, and SQLite's explanation.
  std::string failureMessage(std::string_view action) const;

  sqlite3* handle_;
  std::filesystem::path path_;
};

}  // namespace kv
