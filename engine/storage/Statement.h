#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace kv {

class Database;

// One prepared SQL statement. Values only ever reach SQL through the bind calls, so nothing a
// player or a file supplies can change what a statement does. Parameter and column indices follow
// SQLite: parameters count from 1, columns from 0. Every failure throws DatabaseError.
class Statement {
 public:
  enum class ColumnType { Integer, Float, Text, Blob, Null };

  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& bindInt(int index, std::int64_t value);
  Statement& bindDouble(int index, double value);
  Statement& bindText(int index, std::string_view value);
  Statement& bindBlob(int index, std::span<const std::uint8_t> value);
  Statement& bindNull(int index);

  // Advances to the next row: true while a row is available, false once the statement is done.
  bool step();
  // Steps to the end, for statements that return no rows.
  void run();
  // Makes the statement ready to run again with new bindings.
  void reset();

  ColumnType columnType(int column) const;
  std::int64_t columnInt(int column) const;
  double columnDouble(int column) const;
  std::string columnText(int column) const;
  std::vector<std::uint8_t> columnBlob(int column) const;

 private:
  friend class Database;
  Statement(Database& database, sqlite3_stmt* statement);

  void check(int resultCode, std::string_view action) const;

  Database* database_;
  sqlite3_stmt* statement_;
};

}  // namespace kv
