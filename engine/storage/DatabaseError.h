#pragma once

#include <stdexcept>
#include <string>

namespace kv {

// Thrown by Database, Statement and Transaction when SQLite refuses an operation. The message
// names the database file and SQLite's own explanation. The stores built on the database catch it
// at their public boundary, log it and report failure, so it never reaches the game.
class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kv
