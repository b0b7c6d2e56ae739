#include "engine/storage/PlayerSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace kv::playerSchema {
namespace {

// Step n takes a database from version n - 1 to version n. Append new steps at the end.
constexpr std::string_view kSteps[] = {
    // 1: the tables of the builds before the schema had a version. Those builds left
    // user_version at 0 with these tables already made, hence IF NOT EXISTS here only.
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
    "CREATE TABLE IF NOT EXISTS secure_settings ("
    " key TEXT PRIMARY KEY NOT NULL, key_id BLOB NOT NULL, sealed BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS secure_settings_set_aside ("
    " key TEXT NOT NULL, key_id BLOB NOT NULL, sealed BLOB NOT NULL, set_aside_at TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS inventory_balances ("
    " item_id TEXT PRIMARY KEY NOT NULL, balance INTEGER NOT NULL CHECK (balance >= 0));"
    "CREATE TABLE IF NOT EXISTS inventory_equipped ("
    " category TEXT PRIMARY KEY NOT NULL, item_id TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS inventory_meta (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);",
    // 2: leaderboard reports kept until a launch that signs in sends them. Builds at version 1
    // made this table themselves when they first kept a report, hence IF NOT EXISTS.
    "CREATE TABLE IF NOT EXISTS pending_scores ("
    " board TEXT PRIMARY KEY, value INTEGER NOT NULL, seconds REAL NOT NULL);",
};

constexpr int kVersion = static_cast<int>(std::size(kSteps));

struct Table {
  std::string name;
  std::vector<std::string> columns;
};

Outcome failed(sqlite3* handle, int resultCode) {
  Outcome outcome;
  outcome.kind = Outcome::Kind::Failed;
  outcome.resultCode = resultCode;
  outcome.reason = sqlite3_errmsg(handle);
  return outcome;
}

Outcome foreign(int fileVersion, std::string reason) {
  Outcome outcome;
  outcome.kind = Outcome::Kind::Foreign;
  outcome.fileVersion = fileVersion;
  outcome.reason = std::move(reason);
  return outcome;
}

int readVersion(sqlite3* handle, int& version) {
  sqlite3_stmt* statement = nullptr;
  int resultCode = sqlite3_prepare_v2(handle, "PRAGMA user_version", -1, &statement, nullptr);
  if (resultCode == SQLITE_OK) {
    resultCode = sqlite3_step(statement);
    if (resultCode == SQLITE_ROW) {
      version = sqlite3_column_int(statement, 0);
      resultCode = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return resultCode;
}

int tablesOf(sqlite3* handle, std::vector<Table>& tables) {
  sqlite3_stmt* statement = nullptr;
  int resultCode = sqlite3_prepare_v2(
      handle,
      "SELECT m.name, c.name FROM sqlite_schema AS m JOIN pragma_table_info(m.name) AS c"
      " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
      " ORDER BY m.name, c.cid",
      -1, &statement, nullptr);
  while (resultCode == SQLITE_OK && (resultCode = sqlite3_step(statement)) == SQLITE_ROW) {
    const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (tables.empty() || tables.back().name != table) tables.push_back({table, {}});
    tables.back().columns.emplace_back(
        reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    resultCode = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return resultCode == SQLITE_DONE ? SQLITE_OK : resultCode;
}

// The tables this build reads: what its steps build from nothing.
std::vector<Table> expectedTables() {
  sqlite3* scratch = nullptr;
  std::vector<Table> tables;
  if (sqlite3_open_v2(":memory:", &scratch, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    for (std::string_view step : kSteps) {
      sqlite3_exec(scratch, std::string(step).c_str(), nullptr, nullptr, nullptr);
    }
    tablesOf(scratch, tables);
  }
  sqlite3_close_v2(scratch);
  return tables;
}

// What the database lacks of this build's tables, in words; empty when nothing.
int findMissing(sqlite3* handle, std::string& missing) {
  std::vector<Table> present;
  const int resultCode = tablesOf(handle, present);
  if (resultCode != SQLITE_OK) return resultCode;
  for (const Table& wanted : expectedTables()) {
    const Table* found = nullptr;
    for (const Table& table : present) {
      if (table.name == wanted.name) found = &table;
    }
    if (!found) {
      missing = "it has no table " + wanted.name;
      return SQLITE_OK;
    }
    for (const std::string& column : wanted.columns) {
      if (std::find(found->columns.begin(), found->columns.end(), column) == found->columns.end()) {
        missing = "its table " + wanted.name + " has no column " + column;
        return SQLITE_OK;
      }
    }
  }
  return SQLITE_OK;
}

int runSteps(sqlite3* handle, int fromVersion) {
  for (int step = fromVersion; step < kVersion; ++step) {
    const int resultCode =
        sqlite3_exec(handle, std::string(kSteps[step]).c_str(), nullptr, nullptr, nullptr);
    if (resultCode != SQLITE_OK) return resultCode;
  }
  const std::string setVersion = "PRAGMA user_version = " + std::to_string(kVersion);
  return sqlite3_exec(handle, setVersion.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace

int version() {
  return kVersion;
}

Outcome inspect(sqlite3* handle) {
  Outcome outcome;
  int resultCode = readVersion(handle, outcome.fileVersion);
  if (resultCode != SQLITE_OK) return failed(handle, resultCode);
  std::string missing;
  resultCode = findMissing(handle, missing);
  if (resultCode != SQLITE_OK) return failed(handle, resultCode);
  if (outcome.fileVersion > kVersion) {
    // Never called foreign: the later build that wrote it can still read it.
    outcome.kind = Outcome::Kind::Newer;
    outcome.reason = missing;
    return outcome;
  }
  if (!missing.empty()) return foreign(outcome.fileVersion, "another schema: " + missing);
  if (outcome.fileVersion < 0) {
    return foreign(outcome.fileVersion,
                   "an unknown schema version " + std::to_string(outcome.fileVersion));
  }
  return outcome;
}

Outcome migrate(sqlite3* handle) {
  int fileVersion = 0;
  int resultCode = readVersion(handle, fileVersion);
  if (resultCode != SQLITE_OK) return failed(handle, resultCode);
  if (fileVersion >= kVersion || fileVersion < 0) return inspect(handle);

  resultCode = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (resultCode != SQLITE_OK) return failed(handle, resultCode);
  resultCode = runSteps(handle, fileVersion);
  std::string missing;
  if (resultCode == SQLITE_OK) resultCode = findMissing(handle, missing);
  if (resultCode == SQLITE_OK && missing.empty()) {
    resultCode = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    if (resultCode == SQLITE_OK) return {};
  }
  // A step that does not fit the tables found (SQLITE_ERROR) means they are of another schema;
  // anything else (a full disk, a lock) says nothing about the file.
  Outcome outcome;
  if (resultCode == SQLITE_OK) {
    outcome = foreign(fileVersion, "another schema: " + missing);
  } else if ((resultCode & 0xff) == SQLITE_ERROR) {
    outcome = foreign(fileVersion, std::string("another schema: ") + sqlite3_errmsg(handle));
  } else {
    outcome = failed(handle, resultCode);
  }
  if (!sqlite3_get_autocommit(handle)) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
  return outcome;
}

}  // namespace kv::playerSchema
