/*
 * Wraps a prepared SQLite statement from binding through stepping to reading columns, and
 * finalizes it when the owner goes away. The usual order is to bind the parameters, step to a row
 * and read its columns before the next step; reset() allows another round. Result codes from
 * binding and stepping are turned into DatabaseError, with the message taken from the owning
 * database.
 */
#include "engine/storage/Statement.h"

#include <sqlite3.h>

#include <utility>

#include "engine/storage/Database.h"
#include "engine/storage/DatabaseError.h"

namespace kv {

// Takes ownership of the handle; the database must outlive the statement, which asks it for error
// messages.
Statement::Statement(Database& database, sqlite3_stmt* statement)
    : database_(&database), statement_(statement) {}

// The source is left with a null handle, which its destructor can finalize as a no-op.
Statement::Statement(Statement&& other) noexcept
    : database_(other.database_), statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  // Without this test, a self-move would finalize the handle and then keep using it.
  if (this != &other) {
    sqlite3_finalize(statement_);
    database_ = other.database_;
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

// Call this straight after the SQLite call it checks: the message comes from the database, not
// from the result code passed in.
void Statement::check(int resultCode, std::string_view action) const {
  if (resultCode != SQLITE_OK) throw DatabaseError(database_->failureMessage(action));
}

Statement& Statement::bindInt(int index, std::int64_t value) {
  check(sqlite3_bind_int64(statement_, index, value), "binding an integer");
  return *this;
}

Statement& Statement::bindDouble(int index, double value) {
  check(sqlite3_bind_double(statement_, index, value), "binding a number");
  return *this;
}

Statement& Statement::bindText(int index, std::string_view value) {
  // A null pointer would bind SQL NULL, not an empty text.
  const char* data = value.data() ? value.data() : "";
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view may end right after.
  // The size is passed along, so no terminating zero is needed.
  check(sqlite3_bind_text64(statement_, index, data, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
        "binding a text");
  return *this;
}

Statement& Statement::bindBlob(int index, std::span<const std::uint8_t> value) {
  static constexpr std::uint8_t kNoBytes = 0;
  // As with text, a null pointer would bind SQL NULL; an empty span gets a valid address with size
  // 0 and binds an empty blob.
  const void* data = value.data() ? value.data() : &kNoBytes;
  check(sqlite3_bind_blob64(statement_, index, data, value.size(), SQLITE_TRANSIENT),
        "binding a blob");
  return *this;
}

Statement& Statement::bindNull(int index) {
  check(sqlite3_bind_null(statement_, index), "binding null");
  return *this;
}

bool Statement::step() {
  const int resultCode = sqlite3_step(statement_);
  if (resultCode == SQLITE_ROW) return true;
  if (resultCode == SQLITE_DONE) return false;
  // Any other code, a busy database included, throws with the statement's SQL as the action.
  throw DatabaseError(database_->failureMessage(sqlite3_sql(statement_)));
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  // The result is ignored because sqlite3_reset repeats the error of the last step, which step()
  // has already thrown. Resetting keeps the old bindings, so they are cleared separately; a
  // parameter not bound again is NULL.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

Statement::ColumnType Statement::columnType(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
      return ColumnType::Integer;
    case SQLITE_FLOAT:
      return ColumnType::Float;
    case SQLITE_TEXT:
      return ColumnType::Text;
    case SQLITE_BLOB:
      return ColumnType::Blob;
    default:
      return ColumnType::Null;
  }
}

std::int64_t Statement::columnInt(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double Statement::columnDouble(int column) const {
  return sqlite3_column_double(statement_, column);
}

std::string Statement::columnText(int column) const {
  // The text is fetched before its size: the fetch may convert the value to UTF-8, and the size
  // must be that of the converted text.
  const unsigned char* text = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::vector<std::uint8_t> Statement::columnBlob(int column) const {
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  // SQLite gives a null pointer for an empty blob as well as for NULL; both read as empty, and
  // columnType() tells them apart.
  if (!bytes) return {};
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

}  // namespace kv
