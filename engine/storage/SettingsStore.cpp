/*
 * Keeps typed values in the settings table, one row per key, with a type tag beside the value. The
 * getters go through read(), which checks the row against its tag in decode(), and fall back to
 * the default when nothing usable comes back. The setters share write(), which replaces tag and
 * value together in one transaction. Database errors are caught and logged here, so callers see a
 * default or false.
 */
#include "engine/storage/SettingsStore.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/InQuotes.h"
#include "engine/storage/Transaction.h"

namespace kv {
namespace {

// The table's "value" column has no declared type, so SQLite keeps each value exactly as it
// was bound.
void bindValue(Statement& statement, int index, const SettingValue& value) {
  if (const auto* number = std::get_if<int>(&value)) {
    statement.bindInt(index, *number);
  } else if (const auto* real = std::get_if<float>(&value)) {
    // Widening a float to double is exact, so decode() narrows it back to the same float.
    statement.bindDouble(index, static_cast<double>(*real));
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    statement.bindText(index, *text);
  } else {
    // A bool is stored as 0 or 1, just like an integer; the type tag alone tells the two apart.
    statement.bindInt(index, std::get<bool>(value) ? 1 : 0);
  }
}

// A row whose value does not fit its type tag was edited by hand or by a broken build; it reads
// as missing rather than as a guess.
std::optional<SettingValue> decode(std::int64_t type, const Statement& row, int column) {
  // Taken before the value is read, because SQLite may convert a value on reading it, and its type
  // is unspecified after that.
  const Statement::ColumnType stored = row.columnType(column);
  // The tag is checked before the cast to the enum. The check relies on Int being the lowest tag
  // and Bool the highest, so a new type has to keep this range true.
  if (type < static_cast<int>(SettingType::Int) || type > static_cast<int>(SettingType::Bool)) {
    return std::nullopt;
  }
  switch (static_cast<SettingType>(type)) {
    case SettingType::Int: {
      const std::int64_t value = row.columnInt(column);
      // SQLite integers have 64 bits. With a 32-bit int, a stored 3000000000 is above the maximum
      // of 2147483647 and reads as missing instead of wrapping round.
      if (stored == Statement::ColumnType::Integer && value >= std::numeric_limits<int>::min() &&
          value <= std::numeric_limits<int>::max()) {
        return static_cast<int>(value);
      }
      break;
    }
    case SettingType::Float:
      // A whole number such as 2.0 still comes back as Float, since the column keeps what was
      // bound; an Integer under this tag is a mismatch.
      if (stored == Statement::ColumnType::Float) {
        return static_cast<float>(row.columnDouble(column));
      }
      break;
    case SettingType::String:
      if (stored == Statement::ColumnType::Text) return row.columnText(column);
      break;
    case SettingType::Bool:
      if (stored == Statement::ColumnType::Integer) return row.columnInt(column) != 0;
      break;
  }
  return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore(Database& database) : database_(database) {}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
  return valueOr(read(key), defaultValue);
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
  return valueOr(read(key), defaultValue);
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
  return valueOr(read(key), std::string(defaultValue));
}

bool SettingsStore::setInt(std::string_view key, int value) {
  return write(key, value);
}

bool SettingsStore::setFloat(std::string_view key, float value) {
  return write(key, value);
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
  // Copied into a std::string because that is the text type SettingValue holds.
  return write(key, std::string(value));
}

// Tests for the row alone, without decoding it: a key with a malformed value counts as present
// although the getters give its default. A failed lookup is logged and answers false, the same as
// a missing key.
bool SettingsStore::hasKey(std::string_view key) const {
  try {
    Statement query = database_.prepare("SELECT 1 FROM settings WHERE key = ?1");
    query.bindText(1, key);
    return query.step();
  } catch (const DatabaseError& error) {
    log::error("Settings: cannot look up " + inQuotes(key) + ": " + error.what());
    return false;
  }
}

// Deleting a key that is not there also returns true; false means a database error.
bool SettingsStore::deleteKey(std::string_view key) {
  try {
    // Declared before the statement, so on an exception the statement is finalized first and the
    // rollback follows.
    Transaction transaction(database_);
    Statement removal = database_.prepare("DELETE FROM settings WHERE key = ?1");
    removal.bindText(1, key);
    removal.run();
    transaction.commit();
    return true;
  } catch (const DatabaseError& error) {
    log::error("Settings: cannot delete " + inQuotes(key) + ": " + error.what());
    return false;
  }
}

std::optional<SettingValue> SettingsStore::read(std::string_view key) const {
  try {
    Statement query = database_.prepare("SELECT type, value FROM settings WHERE key = ?1");
    query.bindText(1, key);
    if (!query.step()) return std::nullopt;
    std::optional<SettingValue> value = decode(query.columnInt(0), query, 1);
    // The row exists but does not match its tag. It is logged here, since the caller cannot tell
    // this from a missing key.
    if (!value) {
      log::error("Settings: " + inQuotes(key) + " in " + database_.describe() +
                 " holds a malformed value; reading its default");
    }
    return value;
  } catch (const DatabaseError& error) {
    log::error("Settings: cannot read " + inQuotes(key) + ": " + error.what());
    return std::nullopt;
  }
}

// The upsert replaces the type as well, so a key may change type: after setString() on a key that
// held an int, getInt() gives its default.
bool SettingsStore::write(std::string_view key, const SettingValue& value) {
  try {
    Transaction transaction(database_);
    Statement upsert = database_.prepare(
        "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    upsert.bindText(1, key).bindInt(2, static_cast<int>(typeOf(value)));
    bindValue(upsert, 3, value);
    upsert.run();
    // Commits inside the try, so a failed commit is also logged and returned as false.
    transaction.commit();
    return true;
  } catch (const DatabaseError& error) {
    log::error("Settings: cannot write " + inQuotes(key) + ": " + error.what());
    return false;
  }
}

}  // namespace kv
