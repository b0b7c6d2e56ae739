#pragma once

namespace kv {

class Database;

// Scope of one write transaction: it rolls back when the scope ends without commit(), including
// when an exception leaves it. The outermost one begins immediately (taking the write lock up
// front, so it cannot fail halfway for lack of one). Transactions nest: one begun inside another
// becomes part of it, so that a whole made of several stores' writes (the end of a run) lands
// whole or not at all. An inner one that rolls back makes the outer one's commit fail.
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
