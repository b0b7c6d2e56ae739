#pragma once

namespace kv {

class Database;

// Scope of one write transaction: it begins immediately (taking the write lock up front, so it
// cannot fail halfway for lack of one), and rolls back when the scope ends without commit(),
// including when an exception leaves it. Transactions do not nest.
class Transaction {
 public:
  explicit Transaction(Database& database);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  void commit();

 private:
  Database& database_;
  bool open_ = true;
};

}  // namespace kv
