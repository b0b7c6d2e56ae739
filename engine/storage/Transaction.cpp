#include "engine/storage/Transaction.h"

#include "engine/core/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/DatabaseError.h"

namespace kv {

Transaction::Transaction(Database& database) : database_(database) {
  database_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  // SQLite ends the transaction itself after some failures (a full disk, for one).
  if (!open_ || !database_.inTransaction()) return;
  try {
    database_.execute("ROLLBACK");
  } catch (const DatabaseError& error) {
    log::error(error.what());
  }
}

void Transaction::commit() {
  database_.execute("COMMIT");
  open_ = false;
}

}  // namespace kv
