/*
 * Wraps one SQLite connection: it prepares and runs SQL, turns SQLite's failures into
 * DatabaseError and keeps the count of nested transactions. Each beginLevel is matched by a
 * commitLevel or, after a failure, an abandonLevel. Actions given to whenCommitted during a
 * transaction wait in a list that the outermost commit runs and the outermost rollback clears.
 */
#include "engine/storage/Database.h"

#include <sqlite3.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/PlayerSchema.h"

namespace kv {

namespace fs = std::filesystem;

Database::Database(sqlite3* handle, fs::path path, Access access, Origin origin,
                   std::string limitation)
    : handle_(handle),
      path_(std::move(path)),
      access_(access),
      origin_(origin),
      limitation_(std::move(limitation)) {}

// The source is left with a null handle, which SQLite closes as a no-op, so the connection is
// closed once.
Database::Database(Database&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::move(other.path_)),
      access_(other.access_),
      origin_(other.origin_),
      limitation_(std::move(other.limitation_)),
      transactionDepth_(std::exchange(other.transactionDepth_, 0)),
      transactionSpoilt_(std::exchange(other.transactionSpoilt_, false)),
      afterCommit_(std::move(other.afterCommit_)) {}

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    // The connection held until now is closed before its handle is overwritten, or it would leak.
    sqlite3_close_v2(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
    access_ = other.access_;
    origin_ = other.origin_;
    limitation_ = std::move(other.limitation_);
    transactionDepth_ = std::exchange(other.transactionDepth_, 0);
    transactionSpoilt_ = std::exchange(other.transactionSpoilt_, false);
    afterCommit_ = std::move(other.afterCommit_);
  }
  return *this;
}

Database::~Database() {
  sqlite3_close_v2(handle_);
}

Database Database::inMemory() {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it has to be closed all the
    // same.
    sqlite3_close_v2(handle);
    // Only an exhausted heap gets here.
    throw DatabaseError("Cannot create an in-memory database");
  }
  sqlite3_extended_result_codes(handle, 1);
  const playerSchema::Outcome schema = playerSchema::migrate(handle);
  if (schema.kind != playerSchema::Outcome::Kind::Current) {
    sqlite3_close_v2(handle);
    throw DatabaseError("Cannot create the tables of an in-memory database: " + schema.reason);
  }
  return Database(handle, {}, Access::Memory, Origin::None);
}

Statement Database::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  const int resultCode =
      sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &statement, &tail);
  if (resultCode != SQLITE_OK) throw DatabaseError(failureMessage("preparing a statement"));
  // Text holding only spaces or comments prepares without an error but yields no statement.
  if (!statement) throw DatabaseError(describe() + ": prepared an empty statement");
  // `tail` points just past the first statement. "SELECT 1; " passes because only a space is left,
  // while "SELECT 1; SELECT 2" is refused, since the second part would otherwise be silently
  // ignored.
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
  // SQLite switches autocommit off at BEGIN and back on when the transaction ends, even when it
  // ends it by itself after an error. transactionDepth_ does not notice that, which is why
  // abandonLevel asks here before rolling back.
  return sqlite3_get_autocommit(handle_) == 0;
}

std::string Database::describe() const {
  return persistent() ? "Database " + path_.string() : std::string("In-memory database");
}

std::string Database::failureMessage(std::string_view action) const {
  std::string message = describe() + ": " + std::string(action) + " failed: ";
  // SQLite keeps the message of the latest failed call on the connection, so this must be read
  // before the connection is used again.
  message += sqlite3_errmsg(handle_);
  if (!limitation_.empty()) message += " (" + limitation_ + ")";
  return message;
}

void Database::whenCommitted(std::function<void()> action) {
  if (transactionDepth_ == 0) {
    action();
  } else {
    afterCommit_.push_back(std::move(action));
  }
}

void Database::beginLevel() {
  if (transactionDepth_ == 0) {
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
    // through the changes.
    execute("BEGIN IMMEDIATE");
    transactionSpoilt_ = false;
  } else {
    if (transactionSpoilt_) {
      throw DatabaseError(describe() + ": an earlier part of this transaction failed");
    }
    // Deeper levels reuse the same name: SQLite resolves it to the innermost savepoint, which is
    // the one being ended.
    execute("SAVEPOINT nested");
  }
  // Counted only after the SQL succeeded, so a begin that throws leaves the depth as it was.
  ++transactionDepth_;
}

void Database::commitLevel() {
  if (transactionDepth_ > 1) {
    execute("RELEASE nested");
    --transactionDepth_;
    return;
  }
  // Throws with the depth still at 1, so the abandonLevel that follows rolls back the whole
  // transaction.
  if (transactionSpoilt_) {
    throw DatabaseError(describe() + ": a part of the transaction failed, so none of it is saved");
  }
  execute("COMMIT");
  // Set before the actions run, so that one calling whenCommitted runs its action at once and one
  // starting a transaction gets a real BEGIN, not a savepoint.
  transactionDepth_ = 0;
  // Moved out first: an action may start a transaction of its own.
  std::vector<std::function<void()>> actions = std::move(afterCommit_);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
  afterCommit_.clear();
  for (const auto& action : actions) action();
}

void Database::abandonLevel() noexcept {
  // SQLite ends the whole transaction itself after some failures (a full disk, for one); what
  // is left to undo is then already undone.
  try {
    // Going from depth 2 to 1 marks the outer transaction spoilt. Actions the inner level queued
    // can stay in the list, because the outer one can no longer commit and its rollback drops
    // them.
    if (transactionDepth_ > 1) {
      --transactionDepth_;
      transactionSpoilt_ = true;
      // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes it.
      if (inTransaction()) execute("ROLLBACK TO nested; RELEASE nested");
      return;
    }
    transactionDepth_ = 0;
    transactionSpoilt_ = false;
    afterCommit_.clear();
    if (inTransaction()) execute("ROLLBACK");
  } catch (const DatabaseError& error) {
    log::error(error.what());
  } catch (const std::bad_alloc&) {
    log::error(describe() + ": out of memory while rolling back");
  }
}

}  // namespace kv
